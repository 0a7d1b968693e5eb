// World-space views of a transform, computed by walking up the parent chain.
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"

namespace eng {

// Works out world position, rotation and scale by recursion up the parent chain on each call, and
// turns world values back into local ones for the setters. It also tells watchers about changes.
// watchedBelow_ counts the watchers on a transform and all its descendants, so notify can skip
// branches without any; adding, removing and reparenting must keep that count right on each
// ancestor.
const Transform* Transform::parentTransform() const {
  Object* parent = owner_.parent();
  return parent ? &parent->transform() : nullptr;
}

Mat4 Transform::localToWorldMatrix() const {
  // Read from right to left: scale, then rotate, then move. With scale 2 and position (1,0,0), the
  // local point (1,0,0) lands at (3,0,0), not (4,0,0).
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
  // Normalized at each level so rounding does not build up along a deep chain.
  return parent ? glm::normalize(parent->rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::lossyScale() const {
  const Transform* parent = parentTransform();
  // Multiplied axis by axis without regard to rotation, so it is only approximate under a rotated
  // parent with uneven scale.
  return parent ? parent->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vec3& world) {
  const Transform* parent = parentTransform();
  setLocalPosition(parent ? parent->inverseTransformPoint(world) : world);
}

void Transform::setRotation(const Quat& world) {
  const Transform* parent = parentTransform();
  // World rotation is parent times local, so the parent's inverse must stand on the left.
  setLocalRotation(parent ? glm::inverse(parent->rotation()) * world : world);
}

Vec3 Transform::transformPoint(const Vec3& local) const {
  return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
  return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
  Vec3 f = target - position();
  // A target at the transform's own position gives no direction; normalizing it would produce NaN,
  // so the rotation stays.
  if (glm::length(f) < 1e-6f) return;
  f = glm::normalize(f);
  Vec3 up = worldUp;
  // If up is nearly parallel to the view direction their cross product nearly vanishes, so another
  // axis stands in: looking straight up, f.z is 0 and the z axis is used.
  if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) up = std::abs(f.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
  const Vec3 r = glm::normalize(glm::cross(up, f));
  const Vec3 u = glm::cross(f, r);
  glm::mat3 basis(r, u, f);  // columns: right, up, forward
  setRotation(glm::quat_cast(basis));
}

void Transform::rotateAround(const Vec3& localAxis, float degrees) {
  // Multiplying on the right turns about the object's own axis rather than the parent's.
  setLocalRotation(localRotation_ * glm::angleAxis(glm::radians(degrees), glm::normalize(localAxis)));
}

void Transform::keepWorldPose(const Vec3& position, const Quat& rotation) {
  // With the count at 0 this branch looks unwatched while the setters run. The old count is then
  // put back, so no watcher may be added or removed in between.
  const std::uint32_t watched = watchedBelow_;
  watchedBelow_ = 0;
  setPosition(position);
  setRotation(rotation);
  watchedBelow_ = watched;
}

void Transform::addWatcher(TransformWatcher* watcher) {
  watchers_.push_back(watcher);
  for (Object* o = &owner_; o; o = o->parent()) ++o->transform().watchedBelow_;
}

void Transform::removeWatcher(TransformWatcher* watcher) {
  const auto it = std::find(watchers_.begin(), watchers_.end(), watcher);
  // An unknown watcher must leave the counts alone, or the ancestors' unsigned counts would be
  // lowered without a matching add.
  if (it == watchers_.end()) return;
  watchers_.erase(it);
  for (Object* o = &owner_; o; o = o->parent()) --o->transform().watchedBelow_;
}

void Transform::countWatchersAbove(const Object* parent, int sign) {
  // Moves the whole subtree's count at once: with 3 watchers below, each ancestor from parent up
  // gains or loses 3.
  if (!watchedBelow_) return;
  for (const Object* o = parent; o; o = o->parent()) {
    std::uint32_t& count = const_cast<Object*>(o)->transform().watchedBelow_;
    count = sign > 0 ? count + watchedBelow_ : count - watchedBelow_;
  }
}

void Transform::notify(bool reparented) {
  // Only the branches with a watcher somewhere below are walked. Watchers may add or remove others
  // while they are told (a collider placed again), so the lists are walked by index.
  for (std::size_t i = 0; i < watchers_.size(); ++i) watchers_[i]->transformChanged(owner_, reparented);
  const std::vector<Object*>& children = owner_.children();
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i]->transform().watchedBelow_) children[i]->transform().notify(reparented);
}

}  // namespace eng
