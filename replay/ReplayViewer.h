// Watching a run again: play and pause, a scrub bar with the run's events on it, speeds from 0.1× to 4×,
// a frame at a time, four cameras (the run's chase camera, trackside, orbit, free), an overlay toggle
// and SAVE. It opens over the ended run's panel and Escape goes back to that panel; the vehicle that
// drove is hidden while a puppet shows the recording.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "replay/ReplayPuppet.h"
#include "replay/ReplayWorld.h"

namespace eng {
class Slider;
class Text;
}  // namespace eng

class ReplayViewer : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "ReplayViewer"; }

  enum class CameraMode { Chase, Trackside, Orbit, Free };

  // Wiring.
  std::vector<eng::Object*> vehicles;
  /// The viewer's own camera, the only one drawn while the viewer is open.
  eng::Object* cameraObject = nullptr;
  /// The viewer's screen, and within it the controls that the overlay toggle hides.
  eng::Object* screen = nullptr;
  eng::Object* controls = nullptr;
  eng::Slider* scrub = nullptr;
  eng::Text* clock = nullptr;
  eng::Text* speedLabel = nullptr;
  eng::Text* cameraLabel = nullptr;
  eng::Text* playLabel = nullptr;
  eng::Text* notice = nullptr;
  /// Marks on the scrub bar, placed at the run's events (spare ones stay hidden), and their colours by
  /// the event's text ("" for any other).
  std::vector<eng::Object*> eventMarks;
  std::map<std::string, eng::Vec4, std::less<>> markColors;
  /// Screens and cameras hidden while the viewer is open and shown again when it closes (those that
  /// were showing, or came on meanwhile); the vehicles are treated the same way.
  std::vector<eng::Object*> covered;
  /// The course of the scene the viewer is in; a run of another course is refused.
  std::uint64_t courseHash = 0;
  /// How the course's timed hazards are posed from their clocks.
  ReplayWorld::TimedPose timedPose;
  /// What parts that left the vehicle look like (the rider's ragdoll), or null.
  const eng::Object* detachedTemplate = nullptr;

  bool isOpen() const { return run_ != nullptr; }
  float time() const { return time_; }
  float playSpeed() const;
  bool playing() const { return playing_; }
  CameraMode cameraMode() const { return camera_; }
  const Replay* run() const { return run_.get(); }
  const ReplayPuppet& puppet() const { return puppet_; }
  const ReplayWorld& world() const { return world_; }
  /// Opens a run; false (and a notice) when it cannot be shown here.
  bool open(std::shared_ptr<const Replay> run, std::string* error = nullptr);
  /// Tells the player why a run cannot be shown (a notice and a log line); the viewer stays as it was.
  void refuse(const std::string& why);
  void seek(float seconds);
  void setCamera(CameraMode mode);

  // Operations for buttons and scripts.
  void OpenLastRun();
  void PlayPause();
  void Slower();
  void Faster();
  void StepFrame();
  void StepBack();
  void NextCamera();
  void ToggleOverlay();
  void SaveRun();
  void CloseViewer();

  static constexpr float kSpeeds[] = {0.1f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f};
  static constexpr int kNormalSpeed = 3;

 protected:
  void update() override;
  void lateUpdate() override;
  void bind(eng::Bindings& b) override;

 private:
  void readControls();
  void placeCamera();
  void showState();
  void say(const std::string& text);
  eng::Object* recordedVehicle() const;

  std::shared_ptr<const Replay> run_;
  ReplayPuppet puppet_;
  ReplayWorld world_;
  std::vector<eng::Object*> uncover_;
  std::vector<eng::Vec3> trackside_;
  float time_ = 0, shownScrub_ = -1, orbitDegrees_ = 0, noticeLeft_ = 0, fieldOfView_ = 60;
  int speed_ = kNormalSpeed;
  bool playing_ = true;
  CameraMode camera_ = CameraMode::Chase;
  eng::Vec3 freeAt_{0.0f};
  float freeYaw_ = 0, freePitch_ = 10;
  bool dragging_ = false;
  eng::Vec2 dragFrom_{0.0f};
};
