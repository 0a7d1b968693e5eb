// The visible bike follows its wheel colliders: wheels on the ground or hanging at full travel, steered and
// spun; swing arm and fork after them; and the springs walked back to their start-up rates.
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"

#include "bike/BikeController.h"

void BikeController::ApplyLocalPositionToVisuals(eng::WheelCollider* collider) {
  if (!collider) return;
  eng::Object* visual = collider->object().child(0);
  if (!visual) return;
  eng::Transform& t = collider->transform();
  const eng::Vec3 origin = t.transformPoint(collider->center);
  wheelCCenter = origin;
  const eng::Vec3 up = t.up();
  const auto found = scene().system<eng::PhysicsWorld>().raycast(origin, -up, collider->suspensionDistance + collider->radius,
                                                                  collider->layerMask, m_body);
  bool inAir = true;
  if (found) {
    hit = *found;
    visual->transform().setPosition(hit.point + up * collider->radius);
    inAir = false;
  } else {
    hit = {};
    visual->transform().setPosition(origin - up * collider->suspensionDistance);
  }
  if (collider->object().name() == "coll_front_wheel") isFrontWheelInAir = inAir;
  // Taking off the roll keeps the heading right when the spin has carried the pitch past 90 degrees.
  const eng::Vec3 e = visual->transform().localEulerAngles();
  visual->transform().setLocalEulerAngles({e.x, collider->steerAngle - e.z, e.z});
  visual->transform().rotateAround({1, 0, 0}, collider->rpm() / 60 * 360 * engine().time().deltaTime());
}

void BikeController::swingArmAndFork() {
  if (rearPendulumn && meshRearWheel) {
    const eng::Vec3 e = rearPendulumn->localEulerAngles();
    rearPendulumn->setLocalEulerAngles({meshRearWheel->transform().localPosition().y * 100 - 8, e.y, e.z});
  }
  if (suspensionFront_down && meshFrontWheel) {
    eng::Vec3 fork = suspensionFront_down->localPosition();
    fork.y = meshFrontWheel->transform().localPosition().y - 0.15f;
    suspensionFront_down->setLocalPosition(fork);
    eng::Vec3 wheel = meshFrontWheel->transform().localPosition();
    wheel.z += (suspensionFront_down->localPosition().y + 0.4f) / -5;
    meshFrontWheel->transform().setLocalPosition(wheel);
  }
}

void BikeController::RearSuspensionRestoration() {
  if (coll_rearWheel->suspensionSpring.spring > float(normalRearSuspSpring)) {
    eng::JointSpring s = coll_rearWheel->suspensionSpring;
    s.spring -= 500;
    coll_rearWheel->suspensionSpring = s;
  }
}

void BikeController::FrontSuspensionRestoration(int sprWeakness) {
  eng::JointSpring s = coll_frontWheel->suspensionSpring;
  if (forgeBlocked) {
    s.spring = float(sprWeakness);
    forgeBlocked = false;
  }
  if (s.spring < float(normalFrontSuspSpring)) s.spring += 500;
  coll_frontWheel->suspensionSpring = s;
}
