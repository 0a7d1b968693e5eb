// A wheel cast down from its suspension mount: spring, tyre slip curves, motor and brake torque, steering.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "engine/physics/WheelHit.h"

namespace eng {

class Rigidbody;
class PhysicsWorld;

class WheelCollider : public Component {
 public:
  std::string_view typeName() const override { return "WheelCollider"; }
  std::unique_ptr<Component> clone() const override;
  void dumpFields(JsonWriter& j) const override;

  /// Kilograms; only the wheel's spin inertia (mass × radius² / 2) uses it.
  float mass = 20;
  float radius = 0.5f;
  /// Torque per radian per second that slows a free-spinning wheel.
  float wheelDampingRate = 0.25f;
  /// Travel of the suspension, metres, down from the centre along the object's −y.
  float suspensionDistance = 0.3f;
  /// Tyre and suspension forces act this far above the contact point (0 = at the ground).
  float forceAppPointDistance = 0;
  /// The wheel centre at full compression, in the object's local frame.
  Vec3 center{0.0f};
  JointSpring suspensionSpring;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};
  /// Newton-metres; positive drives forward.
  float motorTorque = 0;
  /// Newton-metres; slows the spin towards zero and never reverses it.
  float brakeTorque = 0;
  /// Degrees about the object's up axis; positive turns right.
  float steerAngle = 0;
  /// Layers the wheel stands on.
  std::uint32_t layerMask = kDefaultRaycastLayers;

  /// Spin in revolutions per minute; positive rolls forward.
  float rpm() const { return spin_ * 9.5492966f; }
  bool isGrounded() const { return grounded_; }
  /// Fills hit and returns true when the wheel touched the ground in the last step.
  bool getGroundHit(WheelHit& hit) const;
  /// Where the wheel's visual belongs now: at its travel, steered and spun, on the object's current transform.
  void getWorldPose(Vec3& position, Quat& rotation) const;
  /// Metres of travel used in the last step (0 fully extended, suspensionDistance fully compressed).
  float compression() const { return compression_; }
  Rigidbody* attachedRigidbody() const { return body_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  friend class VehicleSolver;

  Rigidbody* body_ = nullptr;
  float spin_ = 0;       // rad/s
  float spinAngle_ = 0;  // radians, for the visual
  bool grounded_ = false;
  float compression_ = 0;
  float springForce_ = 0;  // last step's suspension forces, to warm-start the next solve
  float stopForce_ = 0;
  WheelHit hit_;
};

}  // namespace eng
