// World-space views of a transform, computed by walking up the parent chain.
#include "engine/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"

namespace eng {

const Transform* Transform::parentTransform() const {
  Object* parent = owner_.parent();
  return parent ? &parent->transform() : nullptr;
}

Mat4 Transform::localToWorldMatrix() const {
  Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) * glm::scale(Mat4(1.0f), localScale_);
  const Transform* parent = parentTransform();
  return parent ? parent->localToWorldMatrix() * local : local;
}

Vec3 Transform::position() const {
  const Transform* parent = parentTransform();
  return parent ? parent->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  const Transform* parent = parentTransform();
  return parent ? glm::normalize(parent->rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::lossyScale() const {
  const Transform* parent = parentTransform();
  return parent ? parent->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vec3& world) {
  const Transform* parent = parentTransform();
  localPosition_ = parent ? parent->inverseTransformPoint(world) : world;
}

void Transform::setRotation(const Quat& world) {
  const Transform* parent = parentTransform();
  localRotation_ = glm::normalize(parent ? glm::inverse(parent->rotation()) * world : world);
}

Vec3 Transform::transformPoint(const Vec3& local) const {
  return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 f = target - position();
  if (glm::length(f) < 1e-6f) return;
  f = glm::normalize(f);
  Vec3 up = worldUp;
  if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = std::abs(f.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
  const Vec3 r = glm::normalize(glm::cross(up, f));
  const Vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);  // columns: right, up, forward
  setRotation(glm::quat_cast(basis));
}

void Transform::rotateAround(const Vec3& localAxis, float degrees) {
  localRotation_ = glm::normalize(localRotation_ * glm::angleAxis(glm::radians(degrees), glm::normalize(localAxis)));
}

}  // namespace eng
