// The level events of "GamePlay", wired into the scene: the finish zone with its camera, decoration, win
// sound and score screen; the failure text and the kill zones the courses lay; spikes, stunt zones and
// flags on the cars; the hold camera; the off-course watch; the frame-time readout.
#pragma once

#include <vector>

#include "scenes/CourseHooks.h"

namespace eng {
class Object;
class Scene;
}  // namespace eng
class GCFailScript;
class MAPlayUI;
struct GamePlayWorld;

class LevelEvents {
 public:
  /// What the course builder calls while it lays the courses. The kill zones it makes are kept and get
  /// their references in build(), once the panels exist.
  CourseHooks hooks();

  /// Runs after the world, the panels and the vehicles are built.
  void build(eng::Scene& scene, MAPlayUI& controller, const GamePlayWorld& world);

 private:
  std::vector<GCFailScript*> killZones_;
};
