// The level events of "GamePlay", wired into the scene: the finish zone with its camera, decoration, win
// sound and score screen; the failure text and the kill zones the courses lay; spikes, stunt zones and
// flags on the cars; the hold camera; the off-course watch; the frame-time readout.
#pragma once

#include <memory>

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
  LevelEvents();
  ~LevelEvents();

  /// What the course builder calls while it lays the courses. The builder keeps a copy and may call it
  /// long after the scene is built (a level's hazards are made when the level is first active), so the
  /// hooks hold the references they hand out themselves: kill zones made before build() get theirs then.
  CourseHooks hooks();

  /// Runs after the world, the panels and the vehicles are built.
  void build(eng::Scene& scene, MAPlayUI& controller, const GamePlayWorld& world);

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};
