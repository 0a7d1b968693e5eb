// Showroom orbit.
#include "gameplay/ShowroomOrbit.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "gameplay/MAPlayUI.h"

// Advances an angle each frame and sets the camera on a level circle round target, widened by the
// displayed vehicle's extra distance.
void ShowroomOrbit::start() {
  angle_ = startDegrees;
  place();
}

void ShowroomOrbit::lateUpdate() {
  // Wrapping at 360 keeps the angle small, so float precision does not fade over time.
  angle_ = std::fmod(angle_ + degreesPerSecond * engine().time().unscaledDeltaTime(), 360.0f);
  place();
}

void ShowroomOrbit::place() {
  float d = distance;
  if (MAPlayUI::inst) {
    const int shown = MAPlayUI::inst->modleNum();
    // Vehicles beyond the list keep the plain distance.
    if (shown >= 0 && shown < int(extraDistance.size())) d += extraDistance[std::size_t(shown)];
  }
  const float a = glm::radians(angle_);
  transform().setPosition(target + eng::Vec3(std::sin(a) * d, height, std::cos(a) * d));
  transform().lookAt(target + eng::Vec3(0, 0.6f, 0));
}
