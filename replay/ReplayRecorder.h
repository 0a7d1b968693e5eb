// Records the run from GO to its end (finish, fail or leaving the scene): at every physics step the
// player's vehicle and everything under it, the camera the player had, and the speed readout.
// Poses, not inputs: a replay shows what happened even after the physics is tuned.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "replay/Replay.h"

namespace eng {
class Component;
class Rigidbody;
}  // namespace eng

/// A moving or switching object of the course, as the scene that made it describes it. The course's
/// objects live as long as the scene (taken pickups and flags are switched off, never removed).
struct ReplayWorldSource {
  eng::Object* object = nullptr;
  /// Its name, label, kind and fixed parts (a timed hazard's motion and resting pose, a rotator's turn).
  ReplayWorldTrack track;
  /// What hides it besides its object switching off (a pickup's sprite), or null.
  const eng::Component* drawn = nullptr;
  /// Timed and Looping: its own clock, read at every step.
  std::function<float()> clock;
};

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
  /// Finds the course's moving and switching objects, at GO (the course is built when its level shows).
  std::function<std::vector<ReplayWorldSource>()> findWorld;
  /// What the switching of some of the vehicle's parts marks on the scrub bar (the fireball).
  std::map<const eng::Object*, std::string> partLabels;
  /// Parts that leave the vehicle (the rider's ragdoll after a crash), asked at every step: empty until
  /// they have left, then the same parts for as long as they are in the scene, then empty again once
  /// they are gone (and not to be touched), or other parts at once when the next crash's replace them.
  /// Every crash of a run is recorded, each from its leaving to its going.
  std::function<std::vector<eng::Object*>()> detached;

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
  static constexpr std::size_t kMaxWorldTracks = 2000;

 protected:
  void fixedUpdate() override;
  void update() override;
  void onDestroy() override;

 private:
  void begin(eng::Object& vehicle, std::size_t index);
  void addTracks(eng::Object& o, const std::string& path);
  bool shownNow(std::size_t target) const;
  void recordSwitches(std::uint32_t frame);
  void recordWorld();
  void recordDetached(std::size_t frame);

  bool countDownSeen_ = false;
  bool done_ = false;
  std::shared_ptr<Replay> run_;
  std::vector<eng::Object*> tracked_;
  eng::Rigidbody* body_ = nullptr;
  /// Per vehicle track, then per world track: whether it showed at the last step.
  std::vector<bool> shown_;
  std::vector<ReplayWorldSource> worldSources_;
  /// The detached parts of every crash so far (null once gone), the world track of the first, and the
  /// first of those still in the scene.
  std::vector<eng::Object*> detachedParts_;
  std::size_t detachedFirst_ = 0;
  std::size_t detachedLive_ = 0;
  /// The parts handed over when the present ones left, and how many (0 while none are out).
  std::vector<eng::Object*> detachedNow_;
  std::size_t detachedAsked_ = 0;
  std::uint32_t drawn_ = 0;
};
