// Euler conversions for the y-up, z-forward, x-right frame.
#include "engine/core/Math.h"

#include <cmath>

namespace eng {

Quat quatFromEuler(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

float wrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // fmod of a tiny negative number can round up to exactly 360.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

Vec3 eulerFromQuat(const Quat& q) {
  // glm matrices are column-major: m[col][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  const float sinPitch = glm::clamp(-at(1, 2), -1.0f, 1.0f);
  float pitch = std::asin(sinPitch);
  float heading, roll;
  if (std::abs(sinPitch) < 0.99999f) {
    heading = std::atan2(at(0, 2), at(2, 2));
    roll = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Looking straight up or down: heading and roll turn about the same axis, so put it all in heading.
    heading = std::atan2(-at(2, 0), at(0, 0));
    roll = 0;
  }
  return {wrapDegrees(glm::degrees(pitch)), wrapDegrees(glm::degrees(heading)), wrapDegrees(glm::degrees(roll))};
}

}  // namespace eng
