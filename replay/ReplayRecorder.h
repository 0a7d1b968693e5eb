// Records the run from GO to its end (finish, fail or leaving the scene): at every physics step the
// player's vehicle and everything under it, the camera the player had, and the speed readout.
// Poses, not inputs: a replay shows what happened even after the physics is tuned.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "replay/Replay.h"

namespace eng {
class Rigidbody;
}

class ReplayRecorder : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "ReplayRecorder"; }

  /// The countdown: the run starts when it has run and switched itself off (GO).
  eng::Behaviour* countDown = nullptr;
  /// The vehicles on offer; the first active one at GO is recorded. The one at bikeIndex is the bike.
  std::vector<eng::Object*> vehicles;
  std::size_t bikeIndex = SIZE_MAX;
  /// The cameras that may be showing the run; the first active one is recorded.
  std::vector<eng::Object*> cameras;
  eng::Object* finishPanel = nullptr;
  eng::Object* failPanel = nullptr;
  /// What the file names the course by.
  ReplayHeader course;

  bool recording() const { return run_ != nullptr; }
  /// Steps recorded so far.
  std::size_t frames() const { return run_ ? run_->frameCount() : 0; }
  /// The run so far, while recording.
  const Replay* run() const { return run_.get(); }
  /// The vehicle being recorded, while recording.
  eng::Object* vehicle() const { return run_ && tracked_.size() > 1 ? tracked_[1] : nullptr; }
  /// The part of it that carries its body (the bike's frame under its entry object; a car itself).
  eng::Object* focus() const;
  /// The time since GO of the vehicle's present pose: the body's pose reaches its transform at the start
  /// of the next frame, so between frames the transform still shows the pose recorded last.
  float timeOfPresentPose() const { return run_ && run_->frameCount() > 0 ? run_->duration() : 0.0f; }
  /// Ends the run now with the given result (also called by the panels' watch and when leaving).
  void endRun(ReplayResult result);

  static constexpr std::size_t kMaxTracks = 200;

 protected:
  void fixedUpdate() override;
  void update() override;
  void onDestroy() override;

 private:
  void begin(eng::Object& vehicle, std::size_t index);
  void addTracks(eng::Object& o, const std::string& path);

  bool countDownSeen_ = false;
  bool done_ = false;
  std::shared_ptr<Replay> run_;
  std::vector<eng::Object*> tracked_;
  eng::Rigidbody* body_ = nullptr;
};
