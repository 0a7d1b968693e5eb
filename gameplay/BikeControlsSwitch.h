// While the motorbike is the confirmed vehicle, its controls, camera and gauges stand in for the car's:
// the bike's panel is shown whenever the driving panel is, and the car-only parts are put away.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

class MAPlayUI;

class BikeControlsSwitch : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "BikeControlsSwitch"; }
  void dumpFields(eng::JsonWriter& j) const override;

  MAPlayUI* controller = nullptr;
  /// Components switched on for the bike and off for a car (the chase camera, the gauges).
  std::vector<eng::Component*> bikeOnly;
  /// Components switched off for the bike (the car's follow camera and controls).
  std::vector<eng::Component*> carOnly;
  /// Objects hidden while riding the bike (pedals, steering controls, the car's settings and camera buttons).
  std::vector<eng::Object*> carOnlyObjects;

  /// The confirmed vehicle is the motorbike.
  bool ridingBike() const;

 protected:
  void lateUpdate() override;

 private:
  void apply(bool bike);
  int applied_ = -1;  // -1 not yet, 0 car, 1 bike
};
