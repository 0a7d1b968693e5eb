// On the player's car: stunt zones ("start_stunt" to "End_stunt") run in slow motion with the follow
// camera held, gliding to the level's viewpoint on every third zone; flags flash a points indicator and
// vanish half a second later; "NewParticle" zones switch an effect on.
#pragma once

#include "engine/core/Behaviour.h"

class player_Car : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "player_Car"; }
  void dumpFields(eng::JsonWriter& j) const override;

  eng::Object* Player_Car_Camera = nullptr;
  eng::Object* stunt_point_One = nullptr;
  eng::Object* NewShashka = nullptr;
  eng::Object* Particle = nullptr;
  /// The flag touched last.
  eng::Object* Flag = nullptr;
  eng::Object* PointsAdded = nullptr;

  static constexpr float kStuntTimeScale = 0.3f;
  static constexpr float kFlagSeconds = 0.5f;
  static constexpr float kGlideRate = 3;
  static constexpr float kCycleSeconds = 0.65f;

  void FlagOff();
  void changeCameraPosition();
  eng::Routine Onesec();
  eng::Routine Onesec1();
  eng::Routine Onesec2();

  int stuntZonesModThree() const { return switcher; }
  bool insideStuntZone() const { return checker; }
  /// Counted for the level-complete panel.
  int stuntZonesEntered() const { return stuntZonesEntered_; }
  int flagsTaken() const { return flagsTaken_; }

 protected:
  void onEnable() override;
  void start() override;
  void update() override;
  void onTriggerEnter(eng::Collider& other) override;
  void bind(eng::Bindings& b) override;

 private:
  void setCameraComponents(bool follow);

  int switcher = 0;
  bool checker = false;
  int stuntZonesEntered_ = 0;
  int flagsTaken_ = 0;
};
