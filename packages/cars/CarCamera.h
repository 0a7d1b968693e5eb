// The car's follow camera. CAM cycles four views: a chase view close behind the car, a far chase view
// that shows the course ahead, a hood view from the car's roof and a low trackside view that waits
// beside the road ahead and watches the car go by. Each is framed by the vehicle's size, so a truck
// takes no more of the picture than a small car. A sphere swept from the car to the camera keeps the
// view clear of the track: where something stands between, the camera moves in along the line and eases
// back out once clear, so inside a loop or a tube it stays inside with the car.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {
class Rigidbody;
}

namespace cars {

class CarCamera : public eng::Behaviour {
 public:
  enum class View { Chase, Far, Hood, Trackside };

  std::string_view typeName() const override { return "CarCamera"; }
  void dumpFields(eng::JsonWriter& j) const override;

  eng::Object* target = nullptr;
  /// The follow distance. The chase view stands kChaseMetres × this many metres behind a car of
  /// ordinary size (the camera reverse closes it in from 24 to 18, 6.5 m to 4.9 m); the far view
  /// kFarMetres × this; longer and taller vehicles push both back in proportion.
  float distance = 24;
  /// How quickly the camera closes in on its place, per second (height faster, so a jump stays framed).
  float positionDamping = 10;
  float heightDamping = 14;
  float rotationDamping = 5;
  View view = View::Chase;

  static constexpr float kChaseMetres = 0.27f;
  static constexpr float kFarMetres = 0.55f;
  /// The radius of the sphere swept from the car to the camera, and the gap kept to what it meets.
  static constexpr float kProbeRadius = 0.3f;

  /// Chase → far → hood → trackside → chase.
  void switchView();
  /// Puts the camera at its place at once (a new run, a respawn).
  void snap();
  /// How much bigger than an ordinary car the target is (1 for a car of 4.2 m or less, 1.35 m high).
  float sizeFactor() const;

 protected:
  void onEnable() override { snap(); }
  void lateUpdate() override;

 private:
  /// The direction to look along: the car's motion when it moves forward, else its nose; level on
  /// flat ground, following the track's slope up a loop's or a tube's wall.
  eng::Vec3 targetForward() const;
  /// The up the views stand on: the world's, turning with the car as it climbs a wall or a loop.
  eng::Vec3 targetUp() const;
  /// Any wheel on the ground (a target without wheels counts as on the ground).
  bool grounded() const;
  /// The car's roof height above its origin, from its body collider.
  float roofHeight() const;
  /// Where the chosen view wants to stand and what it looks at, for the car and the eased frame.
  void wanted(eng::Vec3& place, eng::Vec3& look) const;
  /// The point the clearance sphere starts from: above the car's roof, inside the car's own space.
  eng::Vec3 probeOrigin() const;
  /// The distance along origin → place that is clear of the static world (the full length if clear).
  float clearLength(const eng::Vec3& origin, const eng::Vec3& place) const;
  void placeTrackside();

  eng::Vec3 forward_{0, 0, 1};
  eng::Vec3 up_{0, 1, 0};
  /// The camera's place relative to the car, eased towards the view's.
  eng::Vec3 offset_{0.0f};
  /// The clear share of the line from the car to the camera, eased back out after a pull in.
  float reach_ = 1;
  eng::Vec3 trackside_{0.0f};
  bool tracksideSet_ = false;
  /// The height of the road the car last stood on.
  float floor_ = 0;
};

}  // namespace cars
