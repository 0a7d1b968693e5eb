// Finish camera aim.
#include "level/FinishCameraAim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/ClearLine.h"
#include "engine/physics/Rigidbody.h"

eng::Object* FinishCameraAim::findVehicle() const {
  // The moving part: a bike's entry object carries the tag too, but its body rides on a child.
  for (eng::Object* o : scene().findAllWithTag("Player"))
    if (o->get<eng::Rigidbody>()) return o;
  return nullptr;
}

namespace {
constexpr float kProbeRadius = 0.3f;
// How quickly the camera eases back to its stand, per second.
constexpr float kBackOutRate = 2;
}  // namespace

eng::Vec3 FinishCameraAim::clearStand(const eng::Vec3& from) const {
  return eng::clearPoint(scene().findSystem<eng::PhysicsWorld>(), from, stand_, kProbeRadius, vehicle_->get<eng::Rigidbody>());
}

void FinishCameraAim::onEnable() {
  stand_ = transform().position();
  vehicle_ = findVehicle();
  if (!vehicle_) return;
  const eng::Vec3 target = vehicle_->transform().position() + eng::Vec3(0, lookHeight, 0);
  transform().setPosition(clearStand(target));
  transform().lookAt(target);
}

void FinishCameraAim::onDisable() { transform().setPosition(stand_); }

void FinishCameraAim::lateUpdate() {
  if (!vehicle_ || !vehicle_->activeInHierarchy()) return;
  const eng::Vec3 at = transform().position();
  const eng::Vec3 target = vehicle_->transform().position() + eng::Vec3(0, lookHeight, 0);
  const eng::Vec3 clear = clearStand(target);
  // In at once where blocked (never looking out of the track), out again eased.
  const bool blocked = glm::length(clear - target) < glm::length(at - target) - 1e-3f;
  const eng::Vec3 next = blocked ? clear : glm::mix(at, clear, 1.0f - std::exp(-kBackOutRate * engine().time().deltaTime()));
  transform().setPosition(next);
  if (glm::length(target - next) < 1e-3f) return;
  const eng::Quat from = transform().rotation();
  transform().lookAt(target);
  const eng::Quat to = transform().rotation();
  const float t = 1.0f - std::exp(-turnRate * engine().time().deltaTime());
  transform().setRotation(glm::slerp(from, to, std::clamp(t, 0.0f, 1.0f)));
}
