// The bike's chase camera: follows the target from behind with smoothed heading and height, rolls a tenth
// of the bike's roll and widens its view under throttle.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {
class Camera;
class Transform;
}  // namespace eng

class BikeController;
class controlHub;

class camSwitcher : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "camSwitcher"; }
  void dumpFields(eng::JsonWriter& j) const override;

  eng::Camera* backCamera = nullptr;
  eng::Camera* aroundCamera = nullptr;
  eng::Transform* cameraTarget = nullptr;

  // Orbit settings the class carries; the chase view does not read them.
  float distance = 3;
  float xSpeed = 10;
  float ySpeed = 10;
  float yMinLimit = -90;
  float yMaxLimit = 90;
  float distanceMin = 2;
  float distanceMax = 10;
  float smoothTime = 0.2f;

  /// Puts the camera at its place behind the target at once (the start of a ride).
  void snap();

 protected:
  void start() override;
  void onEnable() override;
  void lateUpdate() override;

 private:
  void place(float heading, float y);
  /// The place pulled in front of whatever stands between it and the target.
  eng::Vec3 clear(const eng::Vec3& place) const;
  static constexpr float kProbeRadius = 0.25f;

  eng::Camera* currentCamera = nullptr;
  float dist = 3;
  float height = 1;
  float currentTargetAngle = 0;
  eng::Object* ctrlHub = nullptr;
  controlHub* outsideControls = nullptr;
  BikeController* bike_ = nullptr;
};
