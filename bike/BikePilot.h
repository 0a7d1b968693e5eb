// Rides the bike in the player's place through the control hub: the autopilot of the courses, demos.
// It takes the same wishes a car's controller takes, so one autopilot drives cars and the bike alike.
#pragma once

#include "bike/BikeInputGate.h"
#include "engine/core/Behaviour.h"
#include "packages/cars/CarInput.h"

class controlHub;

class BikePilot : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "BikePilot"; }
  void dumpFields(eng::JsonWriter& j) const override;

  /// Throttle below full power (a wheelie would throw an autopilot off its line), brake, steer, rear brake.
  void overrideInput(const cars::CarInput& input);
  /// Hands the hub back to the player's sources, at rest.
  void clearInputOverride();
  bool overriding() const { return overriding_; }

  /// It rides as a player would: only while the bike's controls are shown and the run has begun.
  BikeInputGate gate;

  /// The throttle the pilot gives at a full wish: just under full power.
  static constexpr float kMaxThrottle = 0.89f;

 protected:
  void start() override;
  void update() override;
  void fixedUpdate() override;

 private:
  void writeHub();

  controlHub* hub_ = nullptr;
  cars::CarInput input_;
  bool overriding_ = false;
};
