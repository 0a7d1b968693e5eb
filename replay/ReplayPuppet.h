// A look-alike of a recorded vehicle that only draws: its meshes, named as the recorded tracks, with no
// body, collider, trigger, behaviour or tag, so nothing in the course reacts to it.
#pragma once

#include <vector>

#include "replay/Replay.h"

namespace eng {
class Object;
class Scene;
}  // namespace eng

class ReplayPuppet {
 public:
  /// Copies the drawn parts of vehicle (the object the run recorded) under a new object. A vehicle that
  /// has never shown is shown for a moment first: its body is made the first time it shows.
  eng::Object* build(eng::Scene& scene, eng::Object& vehicle, const Replay& run, const char* name);
  /// Copies the meshes of from and of everything under it onto to (poses, scales and switches too).
  static void copyDrawn(const eng::Object& from, eng::Object& to);
  /// Puts every part where the run had it at a time since GO, switched on or off as it was.
  void apply(const Replay& run, float seconds) const;
  eng::Object* root() const { return root_; }
  /// The part that carries the recorded body (the root when no track says).
  eng::Object* focus() const { return focus_ ? focus_ : root_; }
  /// Where the focus part was at a frame of the run, worked out from the frame's poses alone (no part
  /// is moved), so a whole run's line costs little.
  ReplayPose focusPoseAt(const Replay& run, std::size_t frame) const;

 private:
  eng::Object* root_ = nullptr;
  eng::Object* focus_ = nullptr;
  /// Per track: the puppet's part, or null (the camera, a part the vehicle no longer has).
  std::vector<eng::Object*> parts_;
  /// Per track: the track of its part's parent, or -1.
  std::vector<int> parentTrack_;
  int focusTrack_ = -1;
  ReplayPose worldPose(const Replay& run, std::size_t frame, int track) const;
};
