// The finish zone: stops the car, cuts to the finish camera, plays the win sound, pays the entry reward,
// and after 7 s shows the level-complete panel and unlocks the next level. It also runs the score screen,
// whose three sliders count up drawn scores and pay each one as cash.
#pragma once

#include "engine/core/Behaviour.h"

namespace eng {
class Animator;
class Slider;
class Text;
}  // namespace eng

class LGParkingbarScrip : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "LGParkingbarScrip"; }
  void dumpFields(eng::JsonWriter& j) const override;

  eng::Object* ParkingBar = nullptr;
  eng::Object* CompletePanel = nullptr;
  eng::Object* rcpanel = nullptr;
  eng::Object* PointsPanel = nullptr;
  eng::Object* addloading = nullptr;
  eng::Slider* PBar = nullptr;
  eng::Slider* TimeSlider = nullptr;
  eng::Slider* BonusSlider = nullptr;
  eng::Slider* StuntsSlider = nullptr;
  eng::Animator* anim = nullptr;
  eng::Object* drivecam = nullptr;
  eng::Object* bikecam = nullptr;
  eng::Object* finalCam = nullptr;
  eng::Object* shashka = nullptr;
  eng::Text* BBonusText = nullptr;
  eng::Text* SStuntsText = nullptr;
  eng::Text* TTimeText = nullptr;
  eng::Text* cashEarned = nullptr;
  /// Drawn when the level starts: targets of the time, bonus and stunts phases.
  int Timer = 0;
  int bonuser = 0;
  int stunter = 0;
  /// Whole part of the running slider's value; what a phase pays when it ends.
  int dumpingvalue = 0;
  /// Running total shown in cashEarned.
  int cashnmber = 300;
  eng::Object* winsound = nullptr;

  static constexpr int kEntryReward = 300;
  static constexpr int kMidLevelExtra = 200;
  static constexpr int kHighLevelExtra = 700;
  static constexpr float kCompletedSeconds = 7;
  static constexpr float kDdelaySeconds = 8;
  static constexpr float kLoadingHideSeconds = 5;
  static constexpr float kTimeRate = 40;
  static constexpr float kStuntsRate = 50;
  static constexpr float kBonusRate = 40;

  /// The cash one finish entry pays at this "level_number".
  static int entryReward(int levelNumber);
  /// Whether the player's vehicle has entered the finish of this scene's level.
  bool reached() const { return reached_; }
  /// The finish of the running scene has been reached (hazards no longer fail a finished run).
  static bool reachedIn(const eng::Scene& scene);

  eng::Routine completed();
  eng::Routine Ddelay();
  eng::Routine loadinghide();

 protected:
  void start() override;
  void update() override;
  void onTriggerEnter(eng::Collider& other) override;
  void onTriggerExit(eng::Collider& other) override;
  void bind(eng::Bindings& b) override;

 private:
  enum class Phase { Time, Stunts, Bonus };
  void advance(Phase phase, eng::Slider* slider, int target, float rate, eng::Text* text);
  void endPhase(Phase phase);
  void pay(int amount);

  bool unlockL = true;
  bool bslider = false;
  bool tslider = false;
  bool sslider = false;
  bool reached_ = false;
};
