// Bike skid. Both wheels share the last mark's position, so a mark may point back at the other wheel's.
#include "bike/BikeSkid.h"

#include "bike/BikeController.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Scene.h"
#include "engine/physics/WheelCollider.h"

namespace {
// The rotation whose forward (+z) points along dir, with up as near the world's up as it can be.
eng::Quat lookRotation(const eng::Vec3& dir) {
  const float len = glm::length(dir);
  if (len < 1e-6f) return eng::Quat(1, 0, 0, 0);
  const eng::Vec3 f = dir / len;
  eng::Vec3 up(0, 1, 0);
  if (std::abs(glm::dot(f, up)) > 0.999f) up = eng::Vec3(0, 0, 1);
  const eng::Vec3 r = glm::normalize(glm::cross(up, f));
  return glm::normalize(glm::quat_cast(glm::mat3(r, glm::cross(f, r), f)));
}
}  // namespace

void BikeSkid::start() {
  if (!linkToBike) linkToBike = object().get<BikeController>();
}

void BikeSkid::mark(const eng::WheelHit& contact, float scale) {
  skidMarkPos = contact.point + eng::Vec3(0, 0.02f, 0);
  skidMarkDecal->transform().setLocalScale(eng::Vec3(scale));
  if (lastSkidMarkPos != eng::Vec3(0.0f)) {
    relativePos = lastSkidMarkPos - skidMarkPos;
    rotationToLastSkidmark = lookRotation(relativePos);
    eng::Object* copy = scene().instantiate(*skidMarkDecal, skidMarkPos, rotationToLastSkidmark);
    copy->setActive(true);
    ++marks_;
  }
  lastSkidMarkPos = skidMarkPos;
}

void BikeSkid::fixedUpdate() {
  if (!linkToBike || !skidMarkDecal || !linkToBike->coll_rearWheel || !linkToBike->coll_frontWheel) return;
  const BikeController& b = *linkToBike;
  if (b.coll_rearWheel->sidewaysFriction.stiffness < 0.5f && b.bikeSpeed > 1 && b.coll_rearWheel->getGroundHit(hit)) mark(hit, 1);
  if (b.coll_frontWheel->brakeTorque >= b.frontBrakePower && b.bikeSpeed > 1 && b.coll_frontWheel->getGroundHit(hit))
    mark(hit, 0.6f);
}

void BikeSkid::dumpFields(eng::JsonWriter& j) const { j.field("marks", marks_); }
