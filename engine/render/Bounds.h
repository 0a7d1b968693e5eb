// An axis-aligned box in 3D, used for culling and batching.
#pragma once

#include <algorithm>
#include <limits>

#include "engine/core/Math.h"

namespace eng {

struct Bounds {
  Vec3 min{std::numeric_limits<float>::max()};
  Vec3 max{-std::numeric_limits<float>::max()};

  bool empty() const { return min.x > max.x; }
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 extents() const { return (max - min) * 0.5f; }
  void encapsulate(const Vec3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  void encapsulate(const Bounds& b) {
    if (b.empty()) return;
    encapsulate(b.min);
    encapsulate(b.max);
  }
  /// The box around this one after a transform (its eight corners moved).
  Bounds transformed(const Mat4& m) const {
    Bounds out;
    if (empty()) return out;
    for (int i = 0; i < 8; ++i) {
      const Vec3 c((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
      out.encapsulate(Vec3(m * Vec4(c, 1)));
    }
    return out;
  }
};

}  // namespace eng
