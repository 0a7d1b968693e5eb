// Wheel settings, registration and the outputs read by game code.
#include "engine/physics/WheelCollider.h"

#include "engine/core/JsonWriter.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

// Copies a wheel's settings, registers it with the scene's physics world while enabled, and hands
// the last step's results to game code. VehicleSolver writes the spin, compression and hit fields;
// the readers here leave them unchanged. A clone takes the public settings alone, so it starts
// ungrounded, without spin or warm-start forces.
std::unique_ptr<Component> WheelCollider::clone() const {
  auto c = std::make_unique<WheelCollider>();
  c->mass = mass;
  c->radius = radius;
  c->wheelDampingRate = wheelDampingRate;
  c->suspensionDistance = suspensionDistance;
  c->forceAppPointDistance = forceAppPointDistance;
  c->center = center;
  c->suspensionSpring = suspensionSpring;
  c->forwardFriction = forwardFriction;
  c->sidewaysFriction = sidewaysFriction;
  c->motorTorque = motorTorque;
  c->brakeTorque = brakeTorque;
  c->steerAngle = steerAngle;
  c->layerMask = layerMask;
  return c;
}

void WheelCollider::dumpFields(JsonWriter& j) const {
  j.field("rpm", double(rpm()));
  j.field("isGrounded", grounded_);
  j.field("motorTorque", double(motorTorque));
  j.field("brakeTorque", double(brakeTorque));
  j.field("steerAngle", double(steerAngle));
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
  // An airborne wheel leaves hit untouched, so check the result before reading it.
  if (!grounded_) return false;
  hit = hit_;
  return true;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
  // From the object's transform as it is shown now (interpolated when the body is), so visuals stay on the car.
  const Transform& t = transform();
  const Vec3 up = t.up();
  // Without ground the wheel hangs at full extension: for a distance of 0.3, compression 0.1 gives
  // 0.2 below the centre, airborne 0.3.
  const float travel = suspensionDistance - (grounded_ ? compression_ : 0.0f);
  position = t.transformPoint(center) - up * travel;
  // Spin applies first, about the axle, then steering, so the axle itself turns with the steered
  // wheel.
  rotation = glm::normalize(t.rotation() * glm::angleAxis(glm::radians(steerAngle), Vec3(0, 1, 0)) *
                            glm::angleAxis(spinAngle_, Vec3(1, 0, 0)));
}

void WheelCollider::onEnable() { scene().system<PhysicsWorld>().add(*this); }

void WheelCollider::onDisable() {
  if (auto* world = scene().findSystem<PhysicsWorld>()) world->remove(*this);
}

}  // namespace eng
