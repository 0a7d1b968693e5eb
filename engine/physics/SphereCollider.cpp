// Sphere shape, volume and inertia; a non-uniform scale takes its largest axis.
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/physics/PaddedShape.h"

namespace eng {

// Turns a radius and a scale into a padded Bullet sphere, its volume and its inertia per unit
// mass, all through scaledRadius so that the mass properties follow the size of the shape.
std::unique_ptr<Component> SphereCollider::clone() const {
  auto c = std::make_unique<SphereCollider>();
  copyBaseTo(*c);
  c->radius_ = radius_;
  return c;
}

void SphereCollider::setRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  shapeChanged();
}

float SphereCollider::scaledRadius(const Vec3& scale) const {
  const Vec3 s = glm::abs(scale);
  // Radius -0.5 at scale (1, -3, 2) gives 1.5. The floor keeps a zero radius or scale from
  // producing an empty sphere.
  return std::max(std::abs(radius_) * std::max({s.x, s.y, s.z}), 1e-3f);
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vec3& scale) {
  return std::make_unique<PaddedShape<btSphereShape>>(scaledRadius(scale));
}

float SphereCollider::volume(const Vec3& scale) const {
  const float r = scaledRadius(scale);
  return 4.18879f * r * r * r;
}

Vec3 SphereCollider::unitInertia(const Vec3& scale) const {
  const float r = scaledRadius(scale);
  return Vec3(0.4f * r * r);
}

}  // namespace eng
