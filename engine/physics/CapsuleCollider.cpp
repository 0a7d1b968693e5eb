// Capsule shape; volume and inertia treat it as a cylinder with two half-spheres.
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/physics/PaddedShape.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace eng {

// Copies the fields directly instead of through the setters, so shapeChanged() is not called here;
// a new field must be added by hand.
std::unique_ptr<Component> CapsuleCollider::clone() const {
  auto c = std::make_unique<CapsuleCollider>();
  copyBaseTo(*c);
  c->radius_ = radius_;
  c->height_ = height_;
  c->direction_ = direction_;
  return c;
}

void CapsuleCollider::setRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
  if (height == height_) return;
  height_ = height;
  shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  // direction_ indexes vectors in dimensions() and unitInertia(), so a bad axis is logged and the
  // old one kept.
  if (axis < 0 || axis > 2) {
    logError("CapsuleCollider::setDirection(): axis " + std::to_string(axis) + " is not 0, 1 or 2");
    return;
  }
  if (axis == direction_) return;
  direction_ = axis;
  shapeChanged();
}

// Scale sign is ignored, and the larger cross scale widens the radius, as a capsule stays round.
// Radius 0.5, height 2, axis y, scale (2, 3, -1) give radius 1, length 6.
void CapsuleCollider::dimensions(const Vec3& scale, float& radius, float& length) const {
  const Vec3 s = glm::abs(scale);
  const float along = s[direction_];
  const float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
  radius = std::max(std::abs(radius_) * across, 1e-3f);
  // Keeps the cylinder part from going negative; at the minimum the capsule is a sphere.
  length = std::max(std::abs(height_) * along, 2 * radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vec3& scale) {
  float r, length;
  dimensions(scale, r, length);
  // Bullet's capsule height excludes the round ends.
  const float cylinder = length - 2 * r;
  if (direction_ == 0) return std::make_unique<PaddedShape<btCapsuleShapeX>>(r, cylinder);
  if (direction_ == 2) return std::make_unique<PaddedShape<btCapsuleShapeZ>>(r, cylinder);
  return std::make_unique<PaddedShape<btCapsuleShape>>(r, cylinder);
}

float CapsuleCollider::volume(const Vec3& scale) const {
  float r, length;
  dimensions(scale, r, length);
  // Cylinder plus one full sphere (4.18879 is 4/3 pi): radius 0.5, length 2 give about 1.31.
  return 3.14159265f * r * r * (length - 2 * r) + 4.18879f * r * r * r;
}

Vec3 CapsuleCollider::unitInertia(const Vec3& scale) const {
  float r, length;
  dimensions(scale, r, length);
  // Solid-cylinder formulas for unit mass, over the full length: radius 0.5, length 2 give 0.125
  // axial, about 0.396 across.
  const float axial = 0.5f * r * r;
  const float across = (3 * r * r + length * length) / 12.0f;
  Vec3 i(across);
  i[direction_] = axial;
  return i;
}

}  // namespace eng
