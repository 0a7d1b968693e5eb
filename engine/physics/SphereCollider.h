// A sphere collider around the centre.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

// Holds one radius, 0.5 by default, and no scale: the shape, volume and inertia queries each take
// the scale as an argument, so one collider can answer for any size.
class SphereCollider : public Collider {
 public:
  std::string_view typeName() const override { return "SphereCollider"; }
  std::unique_ptr<Component> clone() const override;

  float radius() const { return radius_; }
  void setRadius(float radius);

  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;
  float volume(const Vec3& scale) const override;
  Vec3 unitInertia(const Vec3& scale) const override;

 private:
  float scaledRadius(const Vec3& scale) const;
  float radius_ = 0.5f;
};

}  // namespace eng
