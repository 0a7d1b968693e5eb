// Finish camera aim.
#include "level/FinishCameraAim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

eng::Object* FinishCameraAim::findVehicle() const {
  // The moving part: a bike's entry object carries the tag too, but its body rides on a child.
  for (eng::Object* o : scene().findAllWithTag("Player"))
    if (o->get<eng::Rigidbody>()) return o;
  return nullptr;
}

void FinishCameraAim::onEnable() {
  vehicle_ = findVehicle();
  if (vehicle_) transform().lookAt(vehicle_->transform().position() + eng::Vec3(0, lookHeight, 0));
}

void FinishCameraAim::lateUpdate() {
  if (!vehicle_ || !vehicle_->activeInHierarchy()) return;
  const eng::Vec3 at = transform().position();
  const eng::Vec3 target = vehicle_->transform().position() + eng::Vec3(0, lookHeight, 0);
  if (glm::length(target - at) < 1e-3f) return;
  const eng::Quat from = transform().rotation();
  transform().lookAt(target);
  const eng::Quat to = transform().rotation();
  const float t = 1.0f - std::exp(-turnRate * engine().time().deltaTime());
  transform().setRotation(glm::slerp(from, to, std::clamp(t, 0.0f, 1.0f)));
}
