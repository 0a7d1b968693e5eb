// Follow camera motion. The heading follows the car's velocity when it moves, so a spin or a jump does
// not whip the view around.
#include "packages/cars/CarCamera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"

namespace cars {

using eng::Vec3;

namespace {
float approachAngle(float from, float to, float t) {
  float d = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
  return from + d * t;
}
}  // namespace

float CarCamera::targetHeading() const {
  const Vec3 forward = target->transform().forward();
  if (std::abs(forward.y) > 0.95f) return heading_;  // pointing straight up or down: keep the old heading
  return glm::degrees(std::atan2(forward.x, forward.z));
}

Vec3 CarCamera::placeFor(float heading) const {
  const float h = glm::radians(heading);
  const Vec3 back(-std::sin(h), 0, -std::cos(h));
  const bool high = view == View::High;
  return target->transform().position() + back * (high ? distance * 0.6f : distance) +
         Vec3(0, high ? height * 2.4f : height, 0);
}

void CarCamera::snap() {
  if (!target) return;
  heading_ = targetHeading();
  transform().setPosition(placeFor(heading_));
  transform().lookAt(target->transform().position() + Vec3(0, lookHeight, 0));
}

void CarCamera::switchView() { view = view == View::Chase ? View::High : View::Chase; }

void CarCamera::lateUpdate() {
  if (!target) return;
  const float dt = engine().time().deltaTime();
  heading_ = approachAngle(heading_, targetHeading(), 1.0f - std::exp(-rotationDamping * dt));
  const Vec3 now = transform().position();
  transform().setPosition(glm::mix(now, placeFor(heading_), 1.0f - std::exp(-positionDamping * dt)));
  transform().lookAt(target->transform().position() + Vec3(0, lookHeight, 0));
}

void CarCamera::dumpFields(eng::JsonWriter& j) const {
  j.field("distance", double(distance)).field("highView", view == View::High);
}

}  // namespace cars
