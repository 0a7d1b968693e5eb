// A ball joint with swing and twist limits between two rigid bodies (a ragdoll's limbs), on Bullet's cone-twist constraint.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btConeTwistConstraint;

namespace eng {

class Rigidbody;

class CharacterJoint : public Component {
 public:
  CharacterJoint();
  ~CharacterJoint() override;
  std::string_view typeName() const override { return "CharacterJoint"; }
  std::unique_ptr<Component> clone() const override;
  void dumpFields(JsonWriter& j) const override;

  /// The body this one hangs on; null pins the joint to the world where it stands.
  Rigidbody* connectedBody = nullptr;
  /// The pivot in this object's local frame (unscaled).
  Vec3 anchor{0.0f};
  /// The twist axis in this object's local frame; swings turn away from it.
  Vec3 axis{0, 1, 0};
  /// Degrees the limb may swing off the axis, towards the object's x and z sides.
  float swingLimit1 = 40;
  float swingLimit2 = 40;
  /// Degrees it may twist about the axis, either way.
  float twistLimit = 20;

  /// Marks our constraints among a body's Bullet constraints.
  static constexpr int kConstraintType = 0x4a4e54;

  /// True while the constraint is in the world (both bodies are simulated).
  bool isBuilt() const { return constraint_ != nullptr; }
  /// Builds the constraint when both bodies are in the world, holding their current relative placement
  /// as the rest pose. Called on enable when a connected body is set, by the joint system after each step
  /// until it succeeds, and by whoever set the joint up at run time.
  void tryBuild();
  /// A body of the joint is leaving the world: the constraint goes with it (rebuilt when it is back).
  void release();
  /// The connected body is destroyed: the joint lets go and is never built again.
  void breakConnection();
  bool broken() const { return broken_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  std::unique_ptr<btConeTwistConstraint> constraint_;
  Rigidbody* ownBody_ = nullptr;
  Rigidbody* builtConnected_ = nullptr;
  bool broken_ = false;
};

}  // namespace eng
