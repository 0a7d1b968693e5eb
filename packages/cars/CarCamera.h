// The car's follow camera: a low chase view close behind the car, and a second, high view farther back
// that shows the course ahead; both keep the car in view in the air and never sink into the track.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {
class Rigidbody;
}

namespace cars {

class CarCamera : public eng::Behaviour {
 public:
  enum class View { Chase, High };

  std::string_view typeName() const override { return "CarCamera"; }
  void dumpFields(eng::JsonWriter& j) const override;

  eng::Object* target = nullptr;
  /// The follow distance. The chase view stands kChaseMetres × this many metres behind a car of
  /// ordinary size (the camera reverse closes it in from 24 to 18, 6.5 m to 4.9 m); the high view
  /// kHighMetres × this; longer and taller vehicles push both back.
  float distance = 24;
  /// How quickly the camera closes in on its place, per second (height faster, so a jump stays framed).
  float positionDamping = 10;
  float heightDamping = 14;
  float rotationDamping = 5;
  View view = View::Chase;

  static constexpr float kChaseMetres = 0.27f;
  static constexpr float kHighMetres = 0.42f;

  /// Chase → high → chase.
  void switchView();
  /// Puts the camera at its place at once (a new run, a respawn).
  void snap();
  /// Where the camera wants to stand and the point it looks at, for the car as it is now.
  void framing(eng::Vec3& place, eng::Vec3& lookAt) const;

 protected:
  void onEnable() override { snap(); }
  void lateUpdate() override;

 private:
  /// The heading to look along, degrees about y: the car's motion when it moves forward, else its nose.
  float targetHeading() const;
  /// How much bigger than an ordinary car the target is (1 for a car of 4.2 m or less).
  float sizeFactor() const;
  eng::Vec3 placeFor(float heading) const;
  eng::Vec3 lookPoint(float heading) const;
  /// The place pulled in front of whatever stands between it and the car.
  eng::Vec3 clear(const eng::Vec3& place) const;
  float heading_ = 0;
  /// The camera's place relative to the car, eased towards the view's.
  eng::Vec3 offset_{0.0f};
};

}  // namespace cars
