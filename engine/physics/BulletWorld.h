// The Bullet objects behind one physics world, made and torn down together in the right order.
#pragma once

#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

namespace eng {

class BulletWorld {
 public:
  BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;
  ~BulletWorld();

  btDiscreteDynamicsWorld& world() { return *world_; }
  const btDiscreteDynamicsWorld& world() const { return *world_; }
  btCollisionDispatcher& dispatcher() { return *dispatcher_; }

  /// Rebuilds the broadphase trees from scratch (after a level's worth of static colliders has joined).
  void optimizeBroadphase();

  /// Marks a collision object as a trigger: it takes part in the broadphase but never in the narrowphase.
  static void markTrigger(btCollisionObject& object);
  static bool isTrigger(const btCollisionObject& object);

  /// Triggers that have begun to overlap something since the list was last cleared (each may appear more
  /// than once); the caller clears it, and drops an object from it before taking it out of the world.
  std::vector<const btCollisionObject*>& newlyOverlapped() { return newlyOverlapped_; }

 private:
  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::vector<const btCollisionObject*> newlyOverlapped_;
  std::unique_ptr<btOverlappingPairCallback> ghostPairs_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
};

}  // namespace eng
