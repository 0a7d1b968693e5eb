// The scene's physics: one Bullet world, the registered bodies, colliders and wheels, the step and its events.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PairTracker.h"
#include "engine/physics/PhysicsEvent.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class Rigidbody;
class WheelCollider;

class PhysicsWorld : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  Vec3 gravity() const { return gravity_; }
  void setGravity(const Vec3& g);

  /// Closest non-trigger surface along the ray within maxDistance, on the layers of layerMask, skipping ignore's colliders.
  std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                    float maxDistance = std::numeric_limits<float>::infinity(),
                                    std::uint32_t layerMask = kDefaultRaycastLayers, const Rigidbody* ignore = nullptr) const;
  /// The same for a sphere of this radius swept along the ray; a surface already touching the start is not reported.
  std::optional<RaycastHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       std::uint32_t layerMask = kDefaultRaycastLayers,
                                       const Rigidbody* ignore = nullptr) const;

  /// One Bullet step of dt, then the step's trigger and collision events, delivered in order.
  void physicsStep(float dt) override;
  /// Delivers what deactivation queued, then blends the interpolated bodies for this frame.
  void lateFrame() override;
  /// Writes the interpolated bodies' blended poses for the clock's current fraction of a step.
  void interpolate();
  /// Delivers the events still queued (trigger exits of colliders that left the world).
  void deliverPending();

  std::size_t colliderCount() const { return colliders_.size(); }
  std::size_t bodyCount() const { return bodies_.size(); }
  /// The bodies in the world, in serial order.
  const std::vector<Rigidbody*>& bodies() const { return bodies_; }
  BulletWorld& bullet() { return bullet_; }

  // Registration, called by the physics components.
  void add(Collider& c);
  void remove(Collider& c);
  /// A collider's shape, trigger switch or centre changed: place it again.
  void refresh(Collider& c);
  void add(Rigidbody& b);
  void remove(Rigidbody& b);
  /// A destroyed body's colliders look for a new home.
  void bodyDestroyed(Rigidbody& b);
  void add(WheelCollider& w);
  void remove(WheelCollider& w);
  /// A static collider's transform changed (its own or an ancestor's): it is placed again at the next step.
  void staticMoved(Collider& c, bool reparented);

  /// The collider a Bullet object stands for; childIndex picks the child of a rigid body's compound.
  static Collider* colliderOf(const btCollisionObject& object, int childIndex);
  static Rigidbody* bodyOf(const btCollisionObject& object);

 private:
  void place(Collider& c);
  void unplace(Collider& c);
  void makeOwnObject(Collider& c, bool trigger, Rigidbody* body);
  void syncStatics();
  void gatherTriggers();
  void gatherCollisions();
  void endPairs(std::uint64_t serial);
  void queueTrigger(PhysicsEvent::Kind kind, Collider& trigger, Collider& other);
  Collider* findCollider(std::uint64_t serial) const;
  Rigidbody* findBody(std::uint64_t serial) const;
  float interpolationFraction() const;
  static std::uint64_t actorSerial(const btCollisionObject& object);
  void poseStatic(Collider& c);
  void gatherCandidates(Collider& trigger, std::vector<const btCollisionObject*>& out);
  static void insertBySerial(std::vector<Collider*>& list, Collider* c);

  BulletWorld bullet_;
  Vec3 gravity_{0, -9.81f, 0};
  std::uint64_t nextSerial_ = 1;
  std::vector<Collider*> colliders_;  // registered, in serial order
  std::vector<Collider*> triggers_;   // the registered triggers, in serial order
  std::vector<Collider*> bodyTriggers_;  // those riding on bodies, in serial order: looked at every step
  std::vector<Collider*> occupied_;      // static triggers something overlaps: only these are looked at
  void noteOccupied();
  void forgetTrigger(Collider& c);
  std::vector<Rigidbody*> bodies_;    // in the world, in serial order
  std::vector<WheelCollider*> wheels_;
  PairTracker triggerPairs_;  // (trigger serial, other collider serial)
  PairTracker contactPairs_;  // (lower actor serial, higher): bodies and static colliders
  std::vector<PhysicsEvent> pending_;
  // Static colliders that reported a move since the last step, in the order they reported it; a step
  // costs nothing for the ones that stood still.
  std::vector<Collider*> movedStatics_;
  std::vector<Collider*> rescaled_;
  int staticsSinceOptimize_ = 0;
  int stepsToSettledOptimize_ = 0;
  void watchStatic(Collider& c);
  void unwatchStatic(Collider& c);
  bool delivering_ = false;
};

}  // namespace eng
