// One physics step of a body's wheels: ground casts, implicit suspension, sub-stepped tyre friction.
#pragma once

#include <vector>

class btRigidBody;

namespace eng {

class Rigidbody;
class PhysicsWorld;

class VehicleSolver {
 public:
  /// Applies the step's wheel impulses to body (before Bullet steps) and updates each wheel's outputs.
  static void step(Rigidbody& body, float dt, const PhysicsWorld& world);

 private:
  struct BodyState;
  struct Contact;
  /// The body's velocity at the end of the step before the wheels act (gravity and forces included).
  static BodyState predictBody(const btRigidBody& rb, float dt, bool dynamic);
  /// Each wheel's ray cast: where it touches, the tyre's directions and its inverse effective masses.
  static std::vector<Contact> findGround(Rigidbody& body, const BodyState& s, const PhysicsWorld& world);
  /// The springs and bump stops, warm-started and swept a few times; leaves each wheel's load.
  static void solveSuspension(std::vector<Contact>& contacts, BodyState& s, float dt);
  /// How many friction sub-steps the stiffest tyre needs (at least two).
  static int frictionSubsteps(const std::vector<Contact>& contacts, const BodyState& s, float dt);
  /// One wheel's spin, brake and tyre impulses over one sub-step of length h.
  static void solveTyre(Contact& c, BodyState& s, float h);
  /// The summed wheel impulses to the body, their reactions to dynamic ground.
  static void applyImpulses(btRigidBody& rb, const BodyState& s, const std::vector<Contact>& contacts);
  /// What each wheel reports after the step: contact, compression, slips, load, spin.
  static void writeOutputs(const std::vector<Contact>& contacts, const BodyState& s, float dt, bool dynamic);
};

}  // namespace eng
