// Two-bone IK by the law of cosines, and look-at, applied as world-space turns of the bones.
#include "engine/anim/IkSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace eng {

namespace {
constexpr float kEpsilon = 1e-5f;

Vec3 anyPerpendicular(const Vec3& v) {
  const Vec3 other = std::abs(v.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  return glm::normalize(glm::cross(v, other));
}

float angleBetween(const Vec3& a, const Vec3& b) {
  return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
}
}  // namespace

Quat IkSolver::fromTo(const Vec3& from, const Vec3& to) {
  const float lf = glm::length(from), lt = glm::length(to);
  if (lf < kEpsilon || lt < kEpsilon) return Quat(1, 0, 0, 0);
  const Vec3 a = from / lf, b = to / lt;
  const float d = glm::dot(a, b);
  if (d > 1 - 1e-6f) return Quat(1, 0, 0, 0);
  if (d < -1 + 1e-6f) return glm::angleAxis(glm::pi<float>(), anyPerpendicular(a));
  const Vec3 axis = glm::cross(a, b);
  return glm::normalize(Quat(1 + d, axis.x, axis.y, axis.z));
}

void IkSolver::twoBone(Transform& upper, Transform& lower, Transform& end, const Vec3& goal, float positionWeight,
                       const Quat& goalRotation, float rotationWeight) {
  positionWeight = std::clamp(positionWeight, 0.0f, 1.0f);
  rotationWeight = std::clamp(rotationWeight, 0.0f, 1.0f);
  if (positionWeight > 0) {
    const Vec3 a = upper.position(), b = lower.position(), c = end.position();
    const float upperLength = glm::length(b - a), lowerLength = glm::length(c - b);
    if (upperLength > kEpsilon && lowerLength > kEpsilon) {
      const Vec3 target = glm::mix(c, goal, positionWeight);
      // Out of reach is clamped to a nearly straight limb; too near to a nearly folded one.
      const float reach = std::clamp(glm::length(target - a), std::abs(upperLength - lowerLength) + 1e-4f,
                                     upperLength + lowerLength - 1e-4f);
      Vec3 normal = glm::cross(a - b, c - b);
      if (glm::length(normal) < kEpsilon) normal = glm::cross(a - b, target - a);
      if (glm::length(normal) < kEpsilon) normal = anyPerpendicular(a - b);
      normal = glm::normalize(normal);
      // Opening or closing the middle joint sets the distance from the upper joint to the end.
      const float cosWanted = (upperLength * upperLength + lowerLength * lowerLength - reach * reach) /
                              (2 * upperLength * lowerLength);
      const float wanted = std::acos(std::clamp(cosWanted, -1.0f, 1.0f));
      const float current = angleBetween(a - b, c - b);
      lower.setRotation(glm::normalize(glm::angleAxis(wanted - current, normal) * lower.rotation()));
      // Then the whole limb swings about the upper joint so that the end lies on the line to the target.
      upper.setRotation(glm::normalize(fromTo(end.position() - a, target - a) * upper.rotation()));
    }
  }
  if (rotationWeight > 0) end.setRotation(glm::slerp(end.rotation(), glm::normalize(goalRotation), rotationWeight));
}

void IkSolver::lookAt(Transform& bone, const Vec3& target, float weight) {
  weight = std::clamp(weight, 0.0f, 1.0f);
  if (weight <= 0) return;
  const Quat turn = fromTo(bone.rotation() * Vec3(0, 0, 1), target - bone.position());
  bone.setRotation(glm::normalize(glm::slerp(Quat(1, 0, 0, 0), turn, weight) * bone.rotation()));
}

}  // namespace eng
