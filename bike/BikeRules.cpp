// Bike rules.
#include "bike/BikeRules.h"

#include <cmath>

namespace bike_rules {

// nearbyint follows the current rounding mode, which is to even by default; std::round would take
// halves away from zero instead.
float speedFromTenths(float tenths) { return float(std::nearbyint(tenths)) * 0.1f; }

// 10 m/s becomes 360 tenths and is shown as 36 km/h.
float shownSpeed(float metresPerSecond) { return speedFromTenths(metresPerSecond * 3.6f * 10.0f); }

float engineRpm(float wheelRpm, float ratio, float redline, float maxRpm) {
  const float rpm = wheelRpm * ratio;
  return rpm > redline ? maxRpm : rpm;
}

int shiftGears(int gear, float rpm, float wheelRpm, std::span<const float> ratios, float maxRpm, float minRpm) {
  const int n = int(ratios.size());
  if (n == 0) return 0;
  // With ratios 10, 6, 4, a wheel at 400 rpm and maxRpm 3500, first gear would give 4000 and
  // second 2400, so the result is index 1. If no gear fits, the gear stays.
  if (rpm >= maxRpm) {
    for (int i = 0; i < n; ++i)
      if (wheelRpm * ratios[std::size_t(i)] < maxRpm) {
        gear = i;
        break;
      }
  }
  if (rpm <= minRpm) {
    // A standing wheel gives 0 in every gear, which is not over a positive minRpm, so the gear is
    // kept.
    for (int j = n - 1; j >= 0; --j)
      if (wheelRpm * ratios[std::size_t(j)] > minRpm) {
        gear = j;
        break;
      }
  }
  return gear < 0 ? 0 : (gear >= n ? n - 1 : gear);
}

bool inCrashWindow(const eng::Vec3& e, float roll1, float roll2, float pitch1, float pitch2) {
  return (e.z >= roll1 && e.z <= roll2) || (e.x >= pitch1 && e.x <= pitch2);
}

eng::Vec3 attitudeOnSurface(const eng::Quat& world, const eng::Quat& parentWorld, const eng::Vec3& normal) {
  const eng::Vec3 up(0, 1, 0);
  const float length = glm::length(normal);
  eng::Quat tilt(1, 0, 0, 0);
  if (length > 1e-4f) {
    const eng::Vec3 n = normal / length;
    const eng::Vec3 axis = glm::cross(up, n);
    const float angle = std::atan2(glm::length(axis), glm::dot(up, n));
    // Upside down (a loop's top) the axis is the ground's own: any horizontal one would do, the bike's
    // heading is read afterwards in the untilted frame.
    if (glm::length(axis) > 1e-5f) tilt = glm::angleAxis(angle, axis / glm::length(axis));
    else if (angle > 1.0f) tilt = glm::angleAxis(angle, eng::Vec3(1, 0, 0));
  }
  return eng::eulerFromQuat(glm::inverse(parentWorld) * glm::inverse(tilt) * world);
}

float wheelieDrop(float bikeSpeed, float roll) {
  // Lean only helps decide on the cap and is not added to the result: speed 90 at roll 3 gives 0.3
  // + 0.1, so 0.3 is returned; at roll 15 the sum is 0.8, so 0.5 is.
  const float sp = bikeSpeed / 3 / 100;
  float lean = 0;
  if (roll < 70) lean = std::fmin(roll / 30, 0.5f);
  if (roll > 290) lean = std::fmin((360 - roll) / 30, 0.5f);
  return sp + lean > 0.5f ? 0.5f : sp;
}

float wheelieRearSpring(float pitch, int normal, float current) {
  if (pitch <= 200) return current;
  // Pitch 350 is ten degrees nose-up and adds 5000; from 320 downwards the cap holds.
  const float rate = (360 - pitch) * 500 + float(normal);
  return rate >= float(normal) + 20000 ? float(normal) + 20000 : rate;
}

EngineLayers engineLayers(float rpm, float maxRpm) {
  // A maximum of 0 would divide by zero and hand the audio a pitch that is not a number: idle then.
  const float r = maxRpm > 0 ? std::fabs(rpm / maxRpm) : 0.0f;
  return {1 + r, 1 - r, r, r};
}

}  // namespace bike_rules
