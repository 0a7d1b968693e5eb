// Position, rotation and scale of a scene object relative to its parent, with world-space views.
#pragma once

#include "engine/core/Math.h"

namespace eng {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(owner) {}

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p) { localPosition_ = p; }
  void setLocalRotation(const Quat& q) { localRotation_ = glm::normalize(q); }
  void setLocalScale(const Vec3& s) { localScale_ = s; }
  Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) { localRotation_ = quatFromEuler(degrees); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
  /// World scale, ignoring the skew that rotated non-uniform parents would add.
  Vec3 lossyScale() const;
  /// Moves the object (and so its children) to a world position.
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);
  void setEulerAngles(const Vec3& degrees) { setRotation(quatFromEuler(degrees)); }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  Mat4 localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  /// Rotates a direction, ignoring scale.
  Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

  /// Turns so that forward points at target, keeping up as close to worldUp as it can.
  void lookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));
  /// Rotates by Euler angles in degrees about the object's own axes.
  void rotate(const Vec3& eulerDegrees) { localRotation_ = glm::normalize(localRotation_ * quatFromEuler(eulerDegrees)); }
  /// Rotates by an angle in degrees about an axis of the object's own frame.
  void rotateAround(const Vec3& localAxis, float degrees);
  void translate(const Vec3& world) { setPosition(position() + world); }

  Object& object() const { return owner_; }

 private:
  const Transform* parentTransform() const;
  Object& owner_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.0f};
};

}  // namespace eng
