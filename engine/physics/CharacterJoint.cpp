// Character joint: frames in each body's centre-of-mass frame, as Bullet wants them.
#include "engine/physics/CharacterJoint.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/JointSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

namespace {
constexpr float kRadians = 3.14159265f / 180.0f;

// A frame whose x axis is the twist axis (Bullet's cone-twist twists about the frame's x).
Quat frameFor(const Vec3& axis) {
  const Vec3 a = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vec3(0, 1, 0);
  const Vec3 x(1, 0, 0);
  const float d = glm::dot(x, a);
  if (d > 0.9999f) return Quat(1, 0, 0, 0);
  if (d < -0.9999f) return glm::angleAxis(3.14159265f, Vec3(0, 1, 0));
  return glm::normalize(glm::angleAxis(std::acos(d), glm::normalize(glm::cross(x, a))));
}
}  // namespace

CharacterJoint::CharacterJoint() = default;
CharacterJoint::~CharacterJoint() { release(); }

std::unique_ptr<Component> CharacterJoint::clone() const {
  auto c = std::make_unique<CharacterJoint>();
  c->connectedBody = connectedBody;
  c->anchor = anchor;
  c->axis = axis;
  c->swingLimit1 = swingLimit1;
  c->swingLimit2 = swingLimit2;
  c->twistLimit = twistLimit;
  return c;
}

void CharacterJoint::dumpFields(JsonWriter& j) const {
  j.field("built", isBuilt()).field("broken", broken_);
  j.field("connected", connectedBody ? connectedBody->object().name() : std::string());
}

void CharacterJoint::onEnable() {
  scene().system<JointSystem>().add(*this);
  // A joint added at run time is set up after it is added: one without a connected body yet waits for the
  // joint system (after the next step) or an explicit tryBuild, rather than pinning itself to the world.
  if (connectedBody) tryBuild();
}

void CharacterJoint::onDisable() {
  release();
  if (auto* s = scene().findSystem<JointSystem>()) s->remove(*this);
}

void CharacterJoint::tryBuild() {
  if (constraint_ || broken_) return;
  Rigidbody* own = object().get<Rigidbody>();
  if (!own || !own->bulletBody() || own == connectedBody) return;
  if (connectedBody && (!connectedBody->bulletBody() || connectedBody->isDestroyed())) return;
  btRigidBody& a = *own->bulletBody();
  // The pivot and the twist frame in world space, then in each body's centre-of-mass frame.
  const Pose objectPose{own->position(), own->rotation()};
  const Pose jointWorld = objectPose * Pose{anchor, frameFor(axis)};
  const Pose comA = toPose(a.getCenterOfMassTransform());
  const Pose inA = comA.inverse() * jointWorld;
  if (connectedBody) {
    btRigidBody& b = *connectedBody->bulletBody();
    const Pose inB = toPose(b.getCenterOfMassTransform()).inverse() * jointWorld;
    constraint_ = std::make_unique<btConeTwistConstraint>(a, b, toBt(inA), toBt(inB));
  } else {
    // Pinned to the world: the world's frame is the joint's place as it stands now.
    constraint_ = std::make_unique<btConeTwistConstraint>(a, btTypedConstraint::getFixedBody(), toBt(inA), toBt(jointWorld));
  }
  // Bullet's swing span 1 turns towards the frame's z, span 2 towards its y.
  constraint_->setLimit(swingLimit2 * kRadians, swingLimit1 * kRadians, twistLimit * kRadians);
  constraint_->setUserConstraintType(kConstraintType);
  constraint_->setUserConstraintPtr(this);
  own->world()->bullet().world().addConstraint(constraint_.get(), true);
  ownBody_ = own;
  builtConnected_ = connectedBody;
}

void CharacterJoint::breakConnection() {
  release();
  connectedBody = nullptr;
  broken_ = true;
}

void CharacterJoint::release() {
  if (!constraint_) return;
  if (ownBody_ && ownBody_->world()) ownBody_->world()->bullet().world().removeConstraint(constraint_.get());
  constraint_.reset();
  ownBody_ = nullptr;
  builtConnected_ = nullptr;
}

}  // namespace eng
