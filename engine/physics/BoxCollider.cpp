// Box shape, volume and inertia.
// Bullet's inline btBoxShape::getPlane trips GCC's maybe-uninitialized check at -O2 once the padded box's
// vtable emits it in this file; the code is Bullet's, so the check is off here.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "engine/physics/PaddedShape.h"

namespace eng {

std::unique_ptr<Component> BoxCollider::clone() const {
  auto c = std::make_unique<BoxCollider>();
  copyBaseTo(*c);
  c->size_ = size_;
  return c;
}

void BoxCollider::setSize(const Vec3& size) {
  if (size == size_) return;
  size_ = size;
  shapeChanged();
}

Vec3 BoxCollider::extent(const Vec3& scale) const { return glm::max(glm::abs(size_ * scale), Vec3(1e-3f)); }

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vec3& scale) {
  const Vec3 half = extent(scale) * 0.5f;
  auto shape = std::make_unique<PaddedShape<btBoxShape>>(toBt(half));
  // Bullet keeps the margin inside the box; a thin box needs a thinner one.
  const float smallest = std::min({half.x, half.y, half.z});
  shape->setMargin(std::min(0.04f, smallest * 0.2f));
  return shape;
}

float BoxCollider::volume(const Vec3& scale) const {
  const Vec3 e = extent(scale);
  return e.x * e.y * e.z;
}

Vec3 BoxCollider::unitInertia(const Vec3& scale) const {
  const Vec3 e = extent(scale);
  const Vec3 sq = e * e;
  return Vec3(sq.y + sq.z, sq.x + sq.z, sq.x + sq.y) / 12.0f;
}

}  // namespace eng
