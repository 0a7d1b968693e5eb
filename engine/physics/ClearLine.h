// How far a camera may stand along a line before the static world gets in the way.
#pragma once

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace eng {

/// The distance along from → to that a sphere of this radius travels before it meets a surface, less
/// the radius (the whole length where the line is clear, or without a world); ignore's colliders do not count.
inline float clearLength(const PhysicsWorld* world, const Vec3& from, const Vec3& to, float radius, const Rigidbody* ignore) {
  const Vec3 line = to - from;
  const float length = glm::length(line);
  if (!world || length < 0.01f) return length;
  const auto hit = world->sphereCast(from, radius, line / length, length + radius, kDefaultRaycastLayers, ignore);
  if (!hit) return length;
  return std::clamp(hit->distance - radius, 0.0f, length);
}

/// The point of from → to that clearLength reaches.
inline Vec3 clearPoint(const PhysicsWorld* world, const Vec3& from, const Vec3& to, float radius, const Rigidbody* ignore) {
  const float length = glm::length(to - from);
  if (length < 0.01f) return to;
  return from + (to - from) * (clearLength(world, from, to, radius, ignore) / length);
}

}  // namespace eng
