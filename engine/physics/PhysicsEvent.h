// A trigger or collision event gathered after a physics step, waiting to be delivered.
#pragma once

#include "engine/physics/Collision.h"

namespace eng {

class Collider;
class Object;

struct PhysicsEvent {
  enum class Kind { TriggerExit, TriggerEnter, CollisionEnter };
  Kind kind = Kind::TriggerEnter;
  /// Trigger events: a is the trigger, b the collider that entered or left. Collisions: the two sides.
  Collider* a = nullptr;
  Collider* b = nullptr;
  /// The objects each side's behaviours live on: the collider's object and, when different, its body's.
  Object* aObject = nullptr;
  Object* aBodyObject = nullptr;
  Object* bObject = nullptr;
  Object* bBodyObject = nullptr;
  /// Collisions only: what each side is told about the other.
  Collision forA;
  Collision forB;
};

}  // namespace eng
