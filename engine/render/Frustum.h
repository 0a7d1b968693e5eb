// The six planes of a camera's view volume, for throwing away what cannot be seen.
#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace eng {

class Frustum {
 public:
  /// From an OpenGL-style view-projection matrix.
  explicit Frustum(const Mat4& viewProjection) {
    auto row = [&](int r) {
      return Vec4(viewProjection[0][r], viewProjection[1][r], viewProjection[2][r], viewProjection[3][r]);
    };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vec4& p : planes_) {
      const float len = glm::length(Vec3(p));
      if (len > 0) p /= len;
    }
  }
  bool intersects(const Bounds& b) const {
    if (b.empty()) return false;
    for (const Vec4& p : planes_) {
      // The box corner furthest along the plane's normal.
      const Vec3 far(p.x >= 0 ? b.max.x : b.min.x, p.y >= 0 ? b.max.y : b.min.y, p.z >= 0 ? b.max.z : b.min.z);
      if (glm::dot(Vec3(p), far) + p.w < 0) return false;
    }
    return true;
  }

 private:
  std::array<Vec4, 6> planes_;
};

}  // namespace eng
