// The ghost of the course's best finish: from GO it drives beside the player in step with the time since
// GO, translucent and made only of meshes (no body, collider, trigger or tag, so nothing in the course
// reacts to it), and at fixed points along its line a readout shows how far ahead or behind the player is.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "replay/ReplayPuppet.h"

namespace eng {
class Text;
}
class ReplayRecorder;

class ReplayGhost : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "ReplayGhost"; }

  ReplayRecorder* recorder = nullptr;
  std::vector<eng::Object*> vehicles;
  /// The best finishes of this course, for a car and for the bike (either may be missing).
  std::shared_ptr<const Replay> bestCar, bestBike;
  eng::Text* gapLabel = nullptr;
  /// What comes and goes with the readout (its backing plate); the label's own object when unset.
  eng::Object* gapShown = nullptr;
  /// The settings drawer's switch caption, kept saying whether ghosts drive.
  std::vector<eng::Text*> switchCaptions;

  /// The store key that switches ghosts off (1); missing or 0, they drive.
  static constexpr std::string_view kOffKey = "ghosts_off";
  static constexpr float kCheckpointSpacing = 150;  // metres along the ghost's line
  static constexpr float kGapShownSeconds = 4;
  /// The ghost's look: one light blue for every part, so it reads against any course's colours while
  /// the road shows through, and a faint, slightly larger glowing shell round each part as an outline.
  static constexpr eng::Vec4 kGhostTint{0.55f, 0.82f, 1.0f, 0.5f};
  static constexpr eng::Vec4 kHaloTint{0.45f, 0.75f, 1.0f, 0.22f};
  static constexpr float kHaloScale = 1.07f;

  bool driving() const { return ghost_ != nullptr; }
  const ReplayPuppet& puppet() const { return puppet_; }
  /// The last gap shown (player's time minus the ghost's at the same point), and how many were shown.
  float lastGap() const { return lastGap_; }
  int gapsShown() const { return gapsShown_; }
  void ToggleGhosts();
  bool enabled() const;

 protected:
  void onEnable() override { showSwitch(); }
  void lateUpdate() override;
  void bind(eng::Bindings& b) override;

 private:
  struct Checkpoint {
    eng::Vec3 at, along;
    float ghostSeconds;
  };
  void begin();
  void showSwitch();
  void checkGap(float seconds);
  void dressAsGhost();
  void showGap(bool shown);

  std::shared_ptr<const Replay> ghost_;
  ReplayPuppet puppet_;
  std::vector<Checkpoint> checkpoints_;
  std::size_t next_ = 0;
  bool started_ = false;
  float lastSeconds_ = -1, lastDistance_ = 0, lastGap_ = 0, gapLeft_ = 0;
  int gapsShown_ = 0;
};
