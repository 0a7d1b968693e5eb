// Rigid body settings, forces and the Bullet body behind them: compound shape, mass properties, pose sync.
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/CollisionGroups.h"
#include "engine/physics/JointSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
// Gives a scene object a Bullet body and keeps the two in agreement. Settings live in plain
// fields, so they can be set before createBody and survive destroyBody; while a body exists,
// setters pass them on. Colliders become children of one compound shape, whose volumes yield the
// mass centre and inertia. Around a step, syncFromScene takes in outside transform changes,
// beforeStep hands over drag and summed forces, afterStep reads the pose back and writePose shows
// it on the transform. Bullet's frame sits at the centre of mass, so poses cross through comPose
// and objectPoseFromBullet.
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const Quat& q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
constexpr int kBodyKind = 2;

void writeVec(JsonWriter& j, std::string_view key, const Vec3& v) {
  j.key(key).beginArray().value(double(v.x)).value(double(v.y)).value(double(v.z)).endArray();
}

// Position is mixed linearly and rotation by slerp, renormalised against rounding drift. With t =
// 0.25 a move from x = 0 to x = 4 shows x = 1.
Pose blend(const Pose& a, const Pose& b, float t) {
  return {glm::mix(a.position, b.position, t), glm::normalize(glm::slerp(a.rotation, b.rotation, t))};
}
}  // namespace

// Tests the sums, not the calls: two opposite forces that cancel exactly count as no push, so
// beforeStep lets a sleeping body sleep on.
bool Rigidbody::ForceSums::any() const {
  return force != Vec3(0.0f) || torque != Vec3(0.0f) || impulse != Vec3(0.0f) || angularImpulse != Vec3(0.0f);
}

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

// Copies settings only. The Bullet body, colliders, velocities and pending forces stay with the
// original; the copy gets its own body in createBody.
std::unique_ptr<Component> Rigidbody::clone() const {
  auto c = std::make_unique<Rigidbody>();
  c->mass_ = mass_;
  c->drag_ = drag_;
  c->angularDrag_ = angularDrag_;
  c->useGravity_ = useGravity_;
  c->isKinematic_ = isKinematic_;
  c->interpolate_ = interpolate_;
  c->freezeRotation_ = freezeRotation_;
  c->neverSleep_ = neverSleep_;
  c->customCom_ = customCom_;
  c->customInertia_ = customInertia_;
  c->com_ = com_;
  c->inertia_ = inertia_;
  return c;
}

void Rigidbody::dumpFields(JsonWriter& j) const {
  writeVec(j, "velocity", velocity());
  writeVec(j, "angularVelocity", angularVelocity());
  j.field("isKinematic", isKinematic_);
  j.field("sleeping", isSleeping());
}

// ---- settings ----

void Rigidbody::setMass(float mass) {
  if (!std::isfinite(mass)) {
    logError("Rigidbody::setMass(): mass on " + object().name() + " is not a number; kept " + std::to_string(mass_));
    return;
  }
  // The floor matters because Bullet treats mass 0 as immovable. setMass(0) therefore gives 0.0001
  // kg, not a static body.
  mass_ = std::max(mass, 1e-4f);
  // Inertia and each collider's share scale with the mass, so storing the number alone would leave
  // the body turning as before.
  if (body_) rebuildMassProperties();
}

Vec3 Rigidbody::velocity() const { return body_ ? toGlm(body_->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(const Vec3& v) {
  if (!finite(v)) {
    logError("Rigidbody::setVelocity(): velocity of " + object().name() + " is not finite; ignored");
    return;
  }
  velocity_ = v;
  // Kinematic bodies get their velocity from the pose change in syncFromScene, so a written one is
  // not passed to Bullet.
  if (body_ && !isKinematic_) {
    body_->setLinearVelocity(toBt(v));
    body_->activate();
  }
}

Vec3 Rigidbody::angularVelocity() const { return body_ ? toGlm(body_->getAngularVelocity()) : angularVelocity_; }

void Rigidbody::setAngularVelocity(const Vec3& w) {
  if (!finite(w)) {
    logError("Rigidbody::setAngularVelocity(): angular velocity of " + object().name() + " is not finite; ignored");
    return;
  }
  // With rotation frozen the request is stored as zero, so no spin is kept back for when the body
  // is created again.
  angularVelocity_ = freezeRotation_ ? Vec3(0.0f) : w;
  if (body_ && !isKinematic_) {
    body_->setAngularVelocity(toBt(angularVelocity_));
    body_->activate();
  }
}

// A non-finite drag keeps the old value and a negative one becomes 0. Below zero, the division by
// 1 + drag·dt in beforeStep would speed the body up.
void Rigidbody::setDrag(float drag) { drag_ = std::isfinite(drag) ? std::max(drag, 0.0f) : drag_; }
void Rigidbody::setAngularDrag(float angularDrag) {
  angularDrag_ = std::isfinite(angularDrag) ? std::max(angularDrag, 0.0f) : angularDrag_;
}

void Rigidbody::setUseGravity(bool use) {
  useGravity_ = use;
  if (body_) applyFlags();
}

void Rigidbody::setIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // The collision group and mask depend on this flag and are given to Bullet when the body is
  // added, so the body has to leave the world and enter it again.
  if (body_) readd();
}

void Rigidbody::setFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (body_) applyFlags();
}

void Rigidbody::setNeverSleep(bool never) {
  neverSleep_ = never;
  if (body_) applyFlags();
}

bool Rigidbody::isSleeping() const { return body_ && body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::wakeUp() {
  // The true forces activation; without it Bullet ignores the call for static and kinematic
  // bodies.
  if (body_) body_->activate(true);
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
  if (!finite(local)) {
    logError("Rigidbody::setCenterOfMass(): centre of mass of " + object().name() + " is not finite; ignored");
    return;
  }
  customCom_ = local;
  if (body_ && customInertia_) {
    // A written inertia does not depend on the centre, so a move (a rider shifting weight every step)
    // only shifts the compound's children.
    applyCenterOfMass(local);
  } else if (body_) {
    rebuildMassProperties();
  } else {
    com_ = local;
  }
}

void Rigidbody::resetCenterOfMass() {
  customCom_.reset();
  if (body_) rebuildMassProperties();
}

Vec3 Rigidbody::worldCenterOfMass() const {
  if (body_) return toGlm(body_->getCenterOfMassPosition());
  const Pose p = scenePose();
  return p.transformPoint(com_);
}

void Rigidbody::setInertiaTensor(const Vec3& diagonal) {
  if (!finite(diagonal)) {
    logError("Rigidbody::setInertiaTensor(): inertia of " + object().name() + " is not finite; ignored");
    return;
  }
  // Bullet reads a zero inertia component as infinite, which would lock that axis, so each
  // component is kept at 1e-6 or more.
  customInertia_ = glm::max(diagonal, Vec3(1e-6f));
  inertia_ = *customInertia_;
  if (body_) applyInertia();
}

void Rigidbody::resetInertiaTensor() {
  customInertia_.reset();
  if (body_) rebuildMassProperties();
}

// ---- forces ----

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
  if (!finite(force)) {
    logError("Rigidbody::addForce(): force on " + object().name() + " is not finite; ignored");
    return;
  }
  switch (mode) {
    case ForceMode::Force: sums_.force += force; break;
    case ForceMode::Acceleration: sums_.force += force * mass_; break;
    case ForceMode::Impulse: sums_.impulse += force; break;
    case ForceMode::VelocityChange: sums_.impulse += force * mass_; break;
  }
}

void Rigidbody::addRelativeForce(const Vec3& localForce, ForceMode mode) { addForce(rotation() * localForce, mode); }

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
  if (!finite(torque)) {
    logError("Rigidbody::addTorque(): torque on " + object().name() + " is not finite; ignored");
    return;
  }
  // The mass-free modes ask for an angular acceleration or velocity change: scale by the world inertia.
  auto byInertia = [&](const Vec3& t) {
    const Quat q = rotation();
    return q * (inertia_ * (glm::inverse(q) * t));
  };
  switch (mode) {
    case ForceMode::Force: sums_.torque += torque; break;
    case ForceMode::Acceleration: sums_.torque += byInertia(torque); break;
    case ForceMode::Impulse: sums_.angularImpulse += torque; break;
    case ForceMode::VelocityChange: sums_.angularImpulse += byInertia(torque); break;
  }
}

void Rigidbody::addRelativeTorque(const Vec3& localTorque, ForceMode mode) { addTorque(rotation() * localTorque, mode); }

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
  if (!finite(force) || !finite(worldPoint)) {
    logError("Rigidbody::addForceAtPosition(): force or point on " + object().name() + " is not finite; ignored");
    return;
  }
  const bool massFree = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
  const bool instant = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
  const Vec3 f = massFree ? force * mass_ : force;
  // The lever arm runs from the centre of mass, not the object's origin. A force of (0, 0, 10)
  // acting 2 m along +x from the centre adds a torque of (0, -20, 0).
  const Vec3 torque = glm::cross(worldPoint - worldCenterOfMass(), f);
  if (instant) {
    sums_.impulse += f;
    sums_.angularImpulse += torque;
  } else {
    sums_.force += f;
    sums_.torque += torque;
  }
}

// ---- pose ----

Vec3 Rigidbody::position() const { return body_ ? objectPoseFromBullet().position : scenePose().position; }
Quat Rigidbody::rotation() const { return body_ ? objectPoseFromBullet().rotation : scenePose().rotation; }

void Rigidbody::setPosition(const Vec3& p) {
  if (!finite(p)) {
    logError("Rigidbody::setPosition(): position of " + object().name() + " is not finite; ignored");
    return;
  }
  teleport({p, rotation()}, true);
}

void Rigidbody::setRotation(const Quat& q) {
  if (!finite(q)) {
    logError("Rigidbody::setRotation(): rotation of " + object().name() + " is not finite; ignored");
    return;
  }
  teleport({position(), glm::normalize(q)}, true);
}

void Rigidbody::movePosition(const Vec3& p) {
  // Only a kinematic body in the world can travel to a target during a step; otherwise the call
  // becomes a teleport.
  if (!isKinematic_ || !body_) return setPosition(p);
  if (!finite(p)) {
    logError("Rigidbody::movePosition(): position of " + object().name() + " is not finite; ignored");
    return;
  }
  // Starts from a target already set for this step, so movePosition and moveRotation called one
  // after the other combine instead of the second undoing the first.
  Pose target = kinematicTarget_.value_or(pose_);
  target.position = p;
  kinematicTarget_ = target;
  // Tells writePose that the transform does not hold this motion yet and has to be written.
  scriptDriven_ = true;
}

void Rigidbody::moveRotation(const Quat& q) {
  if (!isKinematic_ || !body_) return setRotation(q);
  if (!finite(q)) {
    logError("Rigidbody::moveRotation(): rotation of " + object().name() + " is not finite; ignored");
    return;
  }
  Pose target = kinematicTarget_.value_or(pose_);
  target.rotation = glm::normalize(q);
  kinematicTarget_ = target;
  scriptDriven_ = true;
}

// Adds the spin's share, ω × r, with r measured from the centre of mass. For ω = (0, 2, 0) and a
// point 3 m along +x, that is (0, 0, -6) on top of the linear velocity.
Vec3 Rigidbody::getPointVelocity(const Vec3& worldPoint) const {
  return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vec3 Rigidbody::getRelativePointVelocity(const Vec3& localPoint) const {
  return getPointVelocity(Pose{position(), rotation()}.transformPoint(localPoint));
}

Pose Rigidbody::comPose(const Pose& objectPose) const { return {objectPose.transformPoint(com_), objectPose.rotation}; }

// Inverse of comPose: steps back from the centre of mass by the rotated com_. Both use the current
// com_, so it must not change without the body's transform moving too, which applyCenterOfMass
// sees to. Needs a body.
Pose Rigidbody::objectPoseFromBullet() const {
  const Pose c = toPose(body_->getWorldTransform());
  return {c.position - c.rotation * com_, c.rotation};
}

Pose Rigidbody::scenePose() const {
  const ChainTransform c = chainTransform(object(), nullptr);
  return {c.position, c.rotation};
}

// Puts body, triggers and stored poses in one place at once. writeTransform is false when the new
// pose came from the transform itself, as in syncFromScene.
void Rigidbody::teleport(const Pose& pose, bool writeTransform) {
  if (body_) {
    const btTransform t = toBt(comPose(pose));
    body_->setWorldTransform(t);
    // Bullet's previous transform is moved as well, so the jump is not taken for motion.
    body_->setInterpolationWorldTransform(t);
    if (isKinematic_) {
      // A pending target would pull the body away from the new place on the next step.
      kinematicTarget_.reset();
      body_->setLinearVelocity(btVector3(0, 0, 0));
      body_->setAngularVelocity(btVector3(0, 0, 0));
    }
    body_->activate(true);
    if (body_->getBroadphaseHandle()) world_->bullet().world().updateSingleAabb(body_.get());
    // Equal poses on both sides make blend return the same pose for every fraction, so nothing
    // slides across the jump.
    pose_ = prevPose_ = pose;
    for (Collider* t2 : triggers_) {
      t2->object_->setWorldTransform(toBt(pose * t2->shapePose_));
      world_->bullet().world().updateSingleAabb(t2->object_.get());
    }
  }
  if (writeTransform) {
    object().transform().setPosition(pose.position);
    object().transform().setRotation(pose.rotation);
  }
  // Recording the pose and the snapshot after the write keeps watch_ from reporting our own change
  // as an outside move.
  written_ = pose;
  watch_.snapshot(object());
}

// ---- lifecycle ----

void Rigidbody::onEnable() { scene().system<PhysicsWorld>().add(*this); }

void Rigidbody::onDisable() {
  if (world_) world_->remove(*this);
}

void Rigidbody::onDestroy() {
  // Joints hanging on this body lose it for good (they keep no pointer to a freed body).
  if (auto* joints = scene().findSystem<JointSystem>()) joints->bodyDestroyed(*this);
  if (auto* world = scene().findSystem<PhysicsWorld>()) {
    world->bodyDestroyed(*this);
    world->deliverPending();
  }
}

// ---- world membership ----

int Rigidbody::filterGroup() const { return isKinematic_ ? collision_groups::kKinematic : collision_groups::kDynamic; }
int Rigidbody::filterMask() const { return isKinematic_ ? collision_groups::kKinematicMask : collision_groups::kDynamicMask; }

void Rigidbody::createBody(PhysicsWorld& world) {
  world_ = &world;
  compound_ = std::make_unique<btCompoundShape>(true, 4);
  const Pose p = scenePose();
  pose_ = prevPose_ = written_ = p;
  watch_.snapshot(object());
  // Colliders are attached later, so the centre starts at the custom value or the origin; each
  // attach then recomputes it through rebuildMassProperties.
  com_ = customCom_.value_or(Vec3(0.0f));
  btRigidBody::btRigidBodyConstructionInfo info(isKinematic_ ? 0 : mass_, nullptr, compound_.get(),
                                                isKinematic_ ? btVector3(0, 0, 0) : toBt(inertia_));
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  body_->setUserIndex(kBodyKind);
  const btTransform t = toBt(comPose(p));
  body_->setWorldTransform(t);
  body_->setInterpolationWorldTransform(t);
  // Drag is ours (applied before each step), so Bullet's own damping stays off.
  body_->setDamping(0, 0);
  applyFlags();
  if (!isKinematic_) {
    // Hands over the velocity set while out of the world or saved by destroyBody, so disabling and
    // enabling again keeps a dynamic body's motion.
    body_->setLinearVelocity(toBt(velocity_));
    body_->setAngularVelocity(toBt(angularVelocity_));
  }
  world.bullet().world().addRigidBody(body_.get(), filterGroup(), filterMask());
  rebuildMassProperties();
}

void Rigidbody::destroyBody() {
  if (!body_) return;
  // Saved first, since the getters fall back to these fields once the body is gone.
  velocity_ = toGlm(body_->getLinearVelocity());
  angularVelocity_ = toGlm(body_->getAngularVelocity());
  // Joints on this body leave the world first: Bullet would keep stepping them against a deleted body.
  for (int n = body_->getNumConstraintRefs(); n > 0; --n) {
    // Index 0 is read each time because removing a constraint shortens the body's list; walking
    // upwards would skip entries.
    btTypedConstraint* c = body_->getConstraintRef(0);
    if (c->getUserConstraintType() == CharacterJoint::kConstraintType) {
      static_cast<CharacterJoint*>(c->getUserConstraintPtr())->release();
    } else {
      world_->bullet().world().removeConstraint(c);
    }
  }
  world_->bullet().world().removeRigidBody(body_.get());
  // The body goes before the compound because it points at that shape.
  body_.reset();
  compound_.reset();
  children_.clear();
  triggers_.clear();
  kinematicTarget_.reset();
  world_ = nullptr;
}

void Rigidbody::applyFlags() {
  int flags = body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body_->setCollisionFlags(flags);
  // Stops Bullet from overwriting the body's gravity with the world's when it is added, which
  // would undo useGravity_.
  body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body_->setGravity(useGravity_ && !isKinematic_ ? toBt(world_->gravity()) : btVector3(0, 0, 0));
  body_->setAngularFactor(freezeRotation_ ? 0.0f : 1.0f);
  if (freezeRotation_) body_->setAngularVelocity(btVector3(0, 0, 0));
  // Kinematic bodies must stay active for Bullet to derive their velocity; vehicles must never sleep.
  if (isKinematic_ || neverSleep_) {
    // Forced, because the plain setter refuses to leave DISABLE_DEACTIVATION, and the branch below
    // has to do just that.
    body_->forceActivationState(DISABLE_DEACTIVATION);
  } else if (body_->getActivationState() == DISABLE_DEACTIVATION) {
    body_->forceActivationState(ACTIVE_TAG);
  }
  body_->activate(true);
}

// Flags and mass change while the body is outside the world, so that it is added under its new
// group and kind. A waiting kinematic target belongs to the old mode and is dropped.
void Rigidbody::readd() {
  btDiscreteDynamicsWorld& w = world_->bullet().world();
  w.removeRigidBody(body_.get());
  kinematicTarget_.reset();
  scriptDriven_ = false;
  applyFlags();
  applyInertia();
  w.addRigidBody(body_.get(), filterGroup(), filterMask());
}

// Throws away the collision data cached for this body's overlapping pairs while keeping the pairs,
// so that it is built anew for the changed set of children.
void Rigidbody::cleanPairs() {
  if (auto* proxy = body_->getBroadphaseHandle()) {
    btDiscreteDynamicsWorld& w = world_->bullet().world();
    w.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(proxy, w.getDispatcher());
  }
}

// Collider poses are kept relative to the object, but Bullet wants them relative to the centre of
// mass. With com_ at x = 1, a shape at x = 3 becomes a child at x = 2.
btTransform Rigidbody::childTransform(const Collider& c) const {
  Pose p = c.shapePose_;
  p.position -= com_;
  return toBt(p);
}

void Rigidbody::attach(Collider& c) {
  c.body_ = this;
  const ChainTransform rel = chainTransform(c.object(), &object());
  const Vec3 bodyScale = object().transform().lossyScale();
  const Vec3 scale = bodyScale * rel.scale;
  // Scale is baked into the shape, so a shape built for the same scale is reused and any other
  // scale needs a new one.
  if (!c.shape_ || c.shapeScale_ != scale) {
    c.shape_ = c.makeShape(scale);
    c.shapeScale_ = scale;
  }
  c.shape_->setUserPointer(&c);
  // The body's pose carries no scale, so offsets are scaled here: with body scale 2, a collider
  // object 1.5 m along x sits at 3 m. The collider's own centre is added in its rotated frame.
  c.shapePose_ = Pose{bodyScale * rel.position, rel.rotation} * Pose{c.center() * scale, Quat(1, 0, 0, 0)};
  // The chain stops at the body's object, so moving the whole body does not mark its colliders as
  // moved.
  c.watch_.snapshot(c.object(), &object());
  compound_->addChildShape(childTransform(c), c.shape_.get());
  // children_ must match the compound index for index before the next call, since
  // applyCenterOfMass updates children through that shared index.
  children_.push_back(&c);
  rebuildMassProperties();
  if (body_->getBroadphaseHandle()) world_->bullet().world().updateSingleAabb(body_.get());
  cleanPairs();
}

void Rigidbody::detach(Collider& c) {
  auto it = std::find(children_.begin(), children_.end(), &c);
  if (it == children_.end()) return;
  // Bullet moves the last child into the freed slot; mirror that so indices keep matching.
  const int index = int(it - children_.begin());
  compound_->removeChildShapeByIndex(index);
  // With children A, B, C, removing A leaves C, B in both lists.
  children_[index] = children_.back();
  children_.pop_back();
  c.body_ = nullptr;
  rebuildMassProperties();
  cleanPairs();
}

Collider* Rigidbody::childCollider(int index) const {
  return index >= 0 && index < int(children_.size()) ? children_[index] : nullptr;
}

void Rigidbody::refreshChildPose(Collider& c) {
  const ChainTransform rel = chainTransform(c.object(), &object());
  const Vec3 scale = object().transform().lossyScale() * rel.scale;
  // A new scale needs a new shape, which attach builds. This puts the collider at the end of
  // children_, so callers must not be looping over that list.
  if (scale != c.shapeScale_) {
    detach(c);
    attach(c);
    return;
  }
  c.shapePose_ = Pose{object().transform().lossyScale() * rel.position, rel.rotation} *
                 Pose{c.center() * scale, Quat(1, 0, 0, 0)};
  c.watch_.snapshot(c.object(), &object());
  auto it = std::find(children_.begin(), children_.end(), &c);
  if (it != children_.end()) compound_->updateChildTransform(int(it - children_.begin()), childTransform(c), true);
  rebuildMassProperties();
}

// Needs a body, as applyInertia writes to it. The automatic values are worked out even when custom
// ones are set, and the custom ones then take precedence.
void Rigidbody::rebuildMassProperties() {
  // Share the mass among the colliders by volume; each sits at its shape pose in the body's frame.
  struct Part {
    float mass;
    Vec3 centre;
    Vec3 rotatedInertia;  // diagonal of R·diag(u)·Rᵀ per unit mass
  };
  std::vector<Part> parts;
  float totalVolume = 0;
  for (Collider* c : children_) totalVolume += std::max(c->volume(c->shapeScale_), 0.0f);
  for (Collider* c : children_) {
    const float v = std::max(c->volume(c->shapeScale_), 0.0f);
    // Volumes 1 and 3 on an 8 kg body get 2 and 6 kg. If no collider has volume, the mass is split
    // evenly, which avoids dividing by zero.
    const float share = totalVolume > 0 ? v / totalVolume : 1.0f / float(children_.size());
    const glm::mat3 r = glm::mat3_cast(c->shapePose_.rotation);
    const Vec3 u = c->unitInertia(c->shapeScale_);
    Vec3 rotated(0.0f);
    for (int row = 0; row < 3; ++row)
      for (int k = 0; k < 3; ++k) rotated[row] += r[k][row] * r[k][row] * u[k];
    parts.push_back({mass_ * share, c->shapePose_.transformPoint(c->massCenter(c->shapeScale_)), rotated});
  }
  autoCom_ = Vec3(0.0f);
  for (const Part& p : parts) autoCom_ += p.mass * p.centre;
  // The shares add up to mass_, so this is the weighted mean: 2 kg at x = 0 and 6 kg at x = 4 give
  // x = 3.
  if (!parts.empty()) autoCom_ /= mass_;
  // Has to come before the inertia, which is measured from com_.
  applyCenterOfMass(customCom_.value_or(autoCom_));

  if (parts.empty()) {
    // A solid ball has 2/5·m·r², which is 0.1·m for r = 0.5.
    autoInertia_ = Vec3(0.1f * mass_);  // a half-metre ball
  } else {
    autoInertia_ = Vec3(0.0f);
    for (const Part& p : parts) {
      const Vec3 d = p.centre - com_;
      const Vec3 d2 = d * d;
      // Parallel axis rule: each part adds its mass times its squared distance from the axis.
      // Parts of 2 kg and 6 kg lying 3 m and 1 m from the centre along x add 18 + 6 = 24 about y
      // and z, and nothing about x.
      autoInertia_ += p.mass * (p.rotatedInertia + Vec3(d2.y + d2.z, d2.x + d2.z, d2.x + d2.y));
    }
    autoInertia_ = glm::max(autoInertia_, Vec3(1e-4f * mass_));
  }
  inertia_ = customInertia_.value_or(autoInertia_);
  applyInertia();
}

void Rigidbody::applyCenterOfMass(const Vec3& com) {
  const Vec3 delta = com - com_;
  com_ = com;
  // Without a body there is only the field to set; createBody builds the transform from it.
  if (!body_ || delta == Vec3(0.0f)) return;
  // Move Bullet's body frame (which sits at the centre of mass) by the shift, so the object stays put,
  // and keep the velocity of the material points: v at the new centre = v + ω × shift.
  btTransform t = body_->getWorldTransform();
  const btVector3 worldDelta = t.getBasis() * toBt(delta);
  // For ω = (0, 2, 0) and a shift of (1, 0, 0) the velocity gains (0, 0, -2). Leaving this out
  // would make a spinning body change course whenever its centre moves.
  if (!isKinematic_) body_->setLinearVelocity(body_->getLinearVelocity() + body_->getAngularVelocity().cross(worldDelta));
  t.setOrigin(t.getOrigin() + worldDelta);
  body_->setWorldTransform(t);
  btTransform previous = body_->getInterpolationWorldTransform();
  previous.setOrigin(previous.getOrigin() + previous.getBasis() * toBt(delta));
  body_->setInterpolationWorldTransform(previous);
  const int n = int(children_.size());
  // Children are stored relative to the centre, so all of them shift back. Bounds are recomputed
  // only with the last one, once every child is in place.
  for (int i = 0; i < n; ++i) compound_->updateChildTransform(i, childTransform(*children_[i]), i + 1 == n);
}

void Rigidbody::applyInertia() {
  if (isKinematic_) {
    body_->setMassProps(0, btVector3(0, 0, 0));
  } else {
    body_->setMassProps(mass_, toBt(inertia_));
  }
  body_->updateInertiaTensor();
  // Bullet stores gravity as a force, multiplied by the mass at the time of the call, so it must
  // be set again after each mass change.
  body_->setGravity(useGravity_ && !isKinematic_ ? toBt(world_->gravity()) : btVector3(0, 0, 0));
}

// ---- per step ----

void Rigidbody::syncFromScene(float dt) {
  if (watch_.changed(object())) {
    const Pose p = scenePose();
    if (isKinematic_) {
      // An outside move of a kinematic body becomes a target, so it travels there with a velocity
      // that pushes others, while a dynamic body is teleported.
      kinematicTarget_ = p;
      scriptDriven_ = false;
      written_ = p;
      watch_.snapshot(object());
    } else {
      teleport(p, false);
    }
  }
  // Collected first because refreshChildPose may detach and attach, which reorders children_
  // during the loop.
  std::vector<Collider*> moved;
  for (Collider* c : children_)
    if (c->watch_.changed(c->object(), &object())) moved.push_back(c);
  for (Collider* c : moved) refreshChildPose(*c);
  // Triggers are not part of the compound, so a moved one needs only its stored pose renewed;
  // afterStep places it in the world.
  for (Collider* c : triggers_) {
    if (!c->watch_.changed(c->object(), &object())) continue;
    const ChainTransform rel = chainTransform(c->object(), &object());
    const Vec3 scale = object().transform().lossyScale() * rel.scale;
    c->shapePose_ = Pose{object().transform().lossyScale() * rel.position, rel.rotation} *
                    Pose{c->center() * scale, Quat(1, 0, 0, 0)};
    c->watch_.snapshot(c->object(), &object());
  }
  if (!isKinematic_) return;
  prevPose_ = pose_;
  if (kinematicTarget_) {
    // Bullet derives the velocity from the pose change during the step; doing it here as well lets the
    // wheels standing on this body see it before the step.
    const btTransform from = body_->getWorldTransform();
    const btTransform to = toBt(comPose(*kinematicTarget_));
    btVector3 linear, angular;
    // Speed is the distance over dt: a target 0.1 m away with dt = 0.02 gives 5 m/s.
    btTransformUtil::calculateVelocity(from, to, dt, linear, angular);
    body_->setInterpolationWorldTransform(from);
    body_->setWorldTransform(to);
    body_->setLinearVelocity(linear);
    body_->setAngularVelocity(angular);
    // Set here because afterStep does not read kinematic poses back from Bullet.
    pose_ = *kinematicTarget_;
    if (body_->getActivationState() != DISABLE_DEACTIVATION) body_->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // Without a target the last velocity would linger and keep pushing whatever touches the body.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // A kinematic body standing still sleeps: Bullet then leaves its bounds alone until it moves again.
    if (body_->getActivationState() != ISLAND_SLEEPING) body_->forceActivationState(ISLAND_SLEEPING);
  }
  preStepVelocity_ = toGlm(body_->getLinearVelocity());
  preStepAngularVelocity_ = toGlm(body_->getAngularVelocity());
}

void Rigidbody::beforeStep(float dt) {
  if (isKinematic_) {
    // Dropped rather than kept, so forces do not pile up and fire when the body turns dynamic.
    sums_ = {};
    return;
  }
  prevPose_ = pose_;
  const bool pushed = sums_.any();
  if (!body_->isActive() && !pushed) {
    preStepVelocity_ = preStepAngularVelocity_ = Vec3(0.0f);
    return;
  }
  // Bullet does not integrate sleeping bodies, so a push has to wake them first.
  if (pushed) body_->activate(true);
  // Dividing can slow the body but never reverse it, however large the drag. With drag 1 and dt
  // 0.02, 10 m/s becomes about 9.8. Impulses follow, so they are not damped in the step that
  // applies them.
  body_->setLinearVelocity(body_->getLinearVelocity() / (1 + drag_ * dt));
  body_->setAngularVelocity(body_->getAngularVelocity() / (1 + angularDrag_ * dt));
  body_->applyCentralImpulse(toBt(sums_.impulse));
  body_->applyTorqueImpulse(toBt(sums_.angularImpulse));
  body_->applyCentralForce(toBt(sums_.force));
  body_->applyTorque(toBt(sums_.torque));
  sums_ = {};
  // Impulses are already included, as Bullet adds them to the velocity at once; the forces above
  // count only when the step integrates them.
  preStepVelocity_ = toGlm(body_->getLinearVelocity());
  preStepAngularVelocity_ = toGlm(body_->getAngularVelocity());
}

void Rigidbody::afterStep() {
  if (!isKinematic_) pose_ = objectPoseFromBullet();
  // A target lasts one step; with no new one, the next syncFromScene brings the body to rest.
  kinematicTarget_.reset();
  for (Collider* t : triggers_) t->object_->setWorldTransform(toBt(pose_ * t->shapePose_));
}

void Rigidbody::writePose(float fraction) {
  // A kinematic body moved through its transform shows that transform; one moved by movePosition is ours to place.
  if (isKinematic_ && !scriptDriven_) return;
  // Someone else moved the object since we last wrote it: the next step takes that as a teleport.
  if (watch_.changed(object())) return;
  const Pose target = interpolate_ ? blend(prevPose_, pose_, fraction) : pose_;
  // Skips the write when nothing changed, as for a resting body.
  if (target == written_) return;
  object().transform().setPosition(target.position);
  object().transform().setRotation(target.rotation);
  written_ = target;
  watch_.snapshot(object());
}

}  // namespace eng
