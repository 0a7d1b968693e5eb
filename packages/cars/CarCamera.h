// The car's follow camera: chases the car from behind with smoothing; a second view sits high above.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace cars {

class CarCamera : public eng::Behaviour {
 public:
  enum class View { Chase, High };

  std::string_view typeName() const override { return "CarCamera"; }
  void dumpFields(eng::JsonWriter& j) const override;

  eng::Object* target = nullptr;
  /// How far behind the car the camera sits in the chase view, in metres.
  float distance = 19;
  float height = 4.0f;
  /// How quickly the camera closes in on its place, per second.
  float positionDamping = 6;
  float rotationDamping = 4;
  /// The point looked at, above the car's origin.
  float lookHeight = 1.2f;
  View view = View::Chase;

  /// Chase → high → chase.
  void switchView();
  /// Puts the camera at its place at once (a new run, a respawn).
  void snap();

 protected:
  void onEnable() override { snap(); }
  void lateUpdate() override;

 private:
  /// The car's heading in degrees about y.
  float targetHeading() const;
  /// Where the camera wants to be when looking along a heading.
  eng::Vec3 placeFor(float heading) const;
  float heading_ = 0;
};

}  // namespace cars
