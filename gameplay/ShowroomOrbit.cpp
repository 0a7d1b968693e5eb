// Showroom orbit.
#include "gameplay/ShowroomOrbit.h"

#include <cmath>

#include "engine/core/Engine.h"

void ShowroomOrbit::start() {
  angle_ = startDegrees;
  place();
}

void ShowroomOrbit::lateUpdate() {
  angle_ = std::fmod(angle_ + degreesPerSecond * engine().time().unscaledDeltaTime(), 360.0f);
  place();
}

void ShowroomOrbit::place() {
  const float a = glm::radians(angle_);
  transform().setPosition(target + eng::Vec3(std::sin(a) * distance, height, std::cos(a) * distance));
  transform().lookAt(target + eng::Vec3(0, 0.6f, 0));
}
