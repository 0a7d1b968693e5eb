// What a behaviour learns when a collision begins: the other side, where they touched and how hard.
#pragma once

#include "engine/core/Math.h"

namespace eng {

class Object;
class Collider;
class Rigidbody;

struct Collision {
  /// The other side's object: the object of its rigid body when it has one, else the collider's object.
  Object* gameObject = nullptr;
  /// The other side's collider that was touched first.
  Collider* collider = nullptr;
  /// The other side's rigid body, or nullptr for a static collider.
  Rigidbody* rigidbody = nullptr;
  /// World point of the deepest contact, halfway between the two surfaces.
  Vec3 point{0.0f};
  /// Unit contact normal pointing from the other side towards the receiver.
  Vec3 normal{0.0f};
  /// Total impulse the solver applied to the receiver in the step the contact began (N·s).
  Vec3 impulse{0.0f};
  /// Receiver's velocity minus the other side's, at the contact point, just before that step (m/s).
  Vec3 relativeVelocity{0.0f};
  int contactCount = 0;
};

}  // namespace eng
