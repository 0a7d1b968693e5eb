// A capsule collider: a cylinder with round ends along one of the object's axes.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
 public:
  std::string_view typeName() const override { return "CapsuleCollider"; }
  std::unique_ptr<Component> clone() const override;

  float radius() const { return radius_; }
  void setRadius(float radius);
  /// Total length, end to end (never less than the diameter).
  float height() const { return height_; }
  void setHeight(float height);
  /// The axis it lies along: 0 x, 1 y, 2 z.
  int direction() const { return direction_; }
  void setDirection(int axis);

  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;
  float volume(const Vec3& scale) const override;
  Vec3 unitInertia(const Vec3& scale) const override;

 private:
  void dimensions(const Vec3& scale, float& radius, float& length) const;
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace eng
