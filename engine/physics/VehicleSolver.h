// One physics step of a body's wheels: ground casts, implicit suspension, sub-stepped tyre friction.
#pragma once

namespace eng {

class Rigidbody;
class PhysicsWorld;

class VehicleSolver {
 public:
  /// Applies the step's wheel impulses to body (before Bullet steps) and updates each wheel's outputs.
  static void step(Rigidbody& body, float dt, const PhysicsWorld& world);
};

}  // namespace eng
