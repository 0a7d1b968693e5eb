// The closest surface a ray or sphere cast met.
#pragma once

#include "engine/core/Math.h"

namespace eng {

class Collider;

struct RaycastHit {
  /// World point on the surface (for a sphere cast: where the sphere touched it).
  Vec3 point{0.0f};
  /// Unit surface normal at the point, facing the caster.
  Vec3 normal{0.0f};
  /// Distance from the origin along the direction (for a sphere cast: how far its centre travelled).
  float distance = 0;
  Collider* collider = nullptr;
};

}  // namespace eng
