// Collider settings and registration with the scene's physics world.
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace eng {

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::setCenter(const Vec3& c) {
  if (c == center_) return;
  center_ = c;
  if (world_) world_->refresh(*this);
}

void Collider::setIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (world_) world_->refresh(*this);
}

void Collider::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    logError("Collider::setLayer(): layer " + std::to_string(layer) + " on " + object().name() + " is outside 0..31");
    return;
  }
  layer_ = layer;
}

void Collider::shapeChanged() {
  shape_.reset();
  if (world_) world_->refresh(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Placed in the world, the collider already knows; only an unregistered one has to look.
  if (placement_ != Placement::None && placement_ != Placement::Waiting) return body_;
  return findBody();
}

Rigidbody* Collider::findBody() const { return object().getInParent<Rigidbody>(); }

void Collider::copyBaseTo(Collider& to) const {
  to.center_ = center_;
  to.isTrigger_ = isTrigger_;
  to.layer_ = layer_;
}

void Collider::transformChanged(Object&, bool reparented) {
  if (world_) world_->staticMoved(*this, reparented);
}

void Collider::onEnable() { scene().system<PhysicsWorld>().add(*this); }

void Collider::onDisable() {
  if (world_) world_->remove(*this);
}

void Collider::onDestroy() {
  // Exits queued by the disable must reach their behaviours while this collider still exists.
  if (auto* world = scene().findSystem<PhysicsWorld>()) world->deliverPending();
}

}  // namespace eng
