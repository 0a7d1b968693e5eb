// The course's moving parts in the replay viewer: found again by name in the scene the viewer is in,
// posed and switched on or off as they were at a time of the run, and put back as they were when the
// viewer closes. Parts that left the vehicle (the rider's ragdoll, once per crash) are shown by a copy
// of their meshes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "replay/Replay.h"

namespace eng {
class LoopingAnimation;
class Object;
class Scene;
class SpriteRenderer;
}  // namespace eng

class ReplayWorld {
 public:
  /// A timed hazard's world pose from its motion and clock (the game's hazard motions live above this layer).
  using TimedPose = std::function<ReplayPose(const ReplayWorldTrack&, float clock)>;

  void open(eng::Scene& scene, const Replay& run, const eng::Object* detachedTemplate);
  void apply(const Replay& run, float seconds, const TimedPose& timed) const;
  void close(eng::Scene& scene);
  /// The object showing a world track (the course's own, or the copy of a detached part), or null.
  eng::Object* shownBy(std::size_t track) const { return track < parts_.size() ? parts_[track].object : nullptr; }

 private:
  struct Part {
    eng::Object* object = nullptr;
    bool copy = false;
    bool active = true;
    eng::Vec3 position{0.0f};
    eng::Quat rotation{1, 0, 0, 0};
    eng::SpriteRenderer* sprite = nullptr;
    bool spriteOn = true;
    eng::LoopingAnimation* loop = nullptr;
    bool loopOn = false;
    float loopTime = 0;
  };
  std::vector<Part> parts_;
  eng::Object* copy_ = nullptr;
  /// The live detached object hidden while its recording shows, found again by name when the viewer
  /// closes (the game may have removed it meanwhile).
  std::string hiddenLive_;
  /// The posed tracks of each crash (its detached object first), parents before children, so a
  /// child's world pose is set after its parent's. One copy shows whichever crash is out at the time.
  std::vector<std::vector<std::size_t>> posedGroups_;
};
