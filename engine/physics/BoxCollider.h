// A box collider: size along the object's axes around the centre.
#pragma once

#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
 public:
  std::string_view typeName() const override { return "BoxCollider"; }
  std::unique_ptr<Component> clone() const override;

  const Vec3& size() const { return size_; }
  void setSize(const Vec3& size);

  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;
  float volume(const Vec3& scale) const override;
  Vec3 unitInertia(const Vec3& scale) const override;

 private:
  Vec3 extent(const Vec3& scale) const;
  Vec3 size_{1.0f};
};

}  // namespace eng
