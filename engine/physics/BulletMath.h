// Conversions between the engine's glm types and Bullet's vector, quaternion and transform types.
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/Math.h"

namespace eng {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBt(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }
inline Vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat toGlm(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

/// A rigid placement (no scale): where a body or a collider sits in the world.
struct Pose {
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};

  Vec3 transformPoint(const Vec3& local) const { return position + rotation * local; }
  Vec3 inverseTransformPoint(const Vec3& world) const { return glm::inverse(rotation) * (world - position); }
  Pose operator*(const Pose& local) const { return {transformPoint(local.position), glm::normalize(rotation * local.rotation)}; }
  Pose inverse() const {
    const Quat inv = glm::inverse(rotation);
    return {inv * -position, inv};
  }
  bool operator==(const Pose&) const = default;
};

inline btTransform toBt(const Pose& p) { return toBt(p.position, p.rotation); }
inline Pose toPose(const btTransform& t) { return {toGlm(t.getOrigin()), glm::normalize(toGlm(t.getRotation()))}; }

}  // namespace eng
