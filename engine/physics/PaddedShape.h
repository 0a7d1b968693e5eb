// A Bullet convex shape whose bounding box is padded by the contact distance.
#pragma once

#include <btBulletCollisionCommon.h>

namespace eng {

/// Bullet's compound algorithm drops a child's contact manifold as soon as the child's bare bounding box
/// stops overlapping the other shape's, which happens to a body resting exactly on the ground. Padding the
/// box by the distance at which contacts are kept lets the manifold (and its warm start) live on.
template <class Shape>
class PaddedShape : public Shape {
 public:
  using Shape::Shape;
  void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
    Shape::getAabb(t, aabbMin, aabbMax);
    const btVector3 pad(kPad, kPad, kPad);
    aabbMin -= pad;
    aabbMax += pad;
  }
  static constexpr btScalar kPad = 0.02f;  // Bullet's contact breaking threshold
};

}  // namespace eng
