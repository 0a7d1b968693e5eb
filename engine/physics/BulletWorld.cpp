// Bullet world set-up: single-threaded, AABBs refreshed only for what moved, triggers kept out of the narrowphase.
#include "engine/physics/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

namespace eng {

namespace {
constexpr int kTriggerTag = 0x7452;  // user index 2 of our trigger objects

// Trigger pairs are confirmed by our own precise test after the step; the solver's narrowphase would only
// keep stale manifolds for them. (Overriding needsCollision instead would also stop contactPairTest, whose
// box algorithms ask it before they make a manifold.)
void skipTriggers(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (BulletWorld::isTrigger(*a) || BulletWorld::isTrigger(*b)) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Bullet's default pools hold 4,096 contact manifolds and as many collision algorithms, and it writes
// every slot when it makes them (megabytes resident per world). A level keeps far fewer pairs in touch;
// past the pools Bullet allocates on its own.
// Keeps Bullet's own lists of what overlaps each trigger, and notes the triggers that gained an overlap,
// so that a step looks only at triggers something has come into.
class NotingGhostPairs : public btGhostPairCallback {
 public:
  explicit NotingGhostPairs(std::vector<const btCollisionObject*>& noted) : noted_(noted) {}
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override {
    for (const btBroadphaseProxy* p : {proxy0, proxy1})
      if (const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject); BulletWorld::isTrigger(*o)) noted_.push_back(o);
    return btGhostPairCallback::addOverlappingPair(proxy0, proxy1);
  }

 private:
  std::vector<const btCollisionObject*>& noted_;
};

btDefaultCollisionConstructionInfo poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

}  // namespace

BulletWorld::BulletWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      ghostPairs_(std::make_unique<NotingGhostPairs>(newlyOverlapped_)),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()) {
  dispatcher_->setNearCallback(skipTriggers);
  broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(ghostPairs_.get());
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     configuration_.get());
  // Static objects are put to sleep when added, so only what moves has its bounding box refreshed.
  world_->setForceUpdateAllAabbs(false);
  world_->setGravity(btVector3(0, -9.81f, 0));
}

BulletWorld::~BulletWorld() {
  // Components take their objects out of the world when they are disabled, which a scene unload does
  // before its systems go.
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  configuration_.reset();
}

void BulletWorld::optimizeBroadphase() { broadphase_->optimize(); }

void BulletWorld::markTrigger(btCollisionObject& object) {
  object.setCollisionFlags(object.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  object.setUserIndex2(kTriggerTag);
}

bool BulletWorld::isTrigger(const btCollisionObject& object) { return object.getUserIndex2() == kTriggerTag; }

}  // namespace eng
