// The physics step: scene → Bullet sync, forces and wheels, one Bullet step, Bullet → scene, then the events.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/CollisionGroups.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleSolver.h"
#include "engine/physics/WheelCollider.h"

namespace eng {

namespace {
constexpr int kColliderKind = 1;
constexpr int kBodyKind = 2;
// A contact closer than this starts a collision; one that persists keeps it going while any point remains.
constexpr float kTouchDistance = 0.005f;
constexpr float kLongestCast = 1e5f;
constexpr int kOptimizeAfterStatics = 64;
// Steps for a new static object to pass from Bullet's tree of moving things to its static tree.
constexpr int kStepsToSettle = 4;

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool accepts(const btCollisionObject& o, const btCollisionObject* ignore) {
  return &o != ignore && !BulletWorld::isTrigger(o) && (o.getUserIndex() == kColliderKind || o.getUserIndex() == kBodyKind);
}

// Ray casts walk the broadphase themselves. Boxes (most of a level) and spheres are hit analytically: exact
// and far cheaper than Bullet's GJK cast, whose normal on a large box also tilts by a milliradian or so,
// which a fast wheel reads as the ground moving under it. Other shapes go through Bullet's own single-object
// ray test. As with Bullet's, a shape the ray starts inside is not reported.
struct RayQuery : btBroadphaseRayCallback {
  RayQuery(const btVector3& from, const btVector3& to, std::uint32_t mask, const btCollisionObject* ignore)
      : from(from), to(to), mask(mask), ignore(ignore) {
    const btVector3 dir = (to - from).normalized();
    // An axis the ray does not move along gets a huge inverse instead of a division by zero. The
    // two end points must differ, or there is no direction to normalize.
    for (int i = 0; i < 3; ++i) m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    m_signs[0] = m_rayDirectionInverse[0] < 0;
    m_signs[1] = m_rayDirectionInverse[1] < 0;
    m_signs[2] = m_rayDirectionInverse[2] < 0;
    // The direction has unit length, so this is the length of the ray. It is not shortened after a
    // hit; test compares against fraction instead.
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!accepts(*o, ignore)) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->isCompound()) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      // Each child is tested with its own transform, and its index leads back to the collider it
      // came from, so the hit names that collider and not just the body.
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        test(*o, *compound->getChildShape(i), o->getWorldTransform() * compound->getChildTransform(i),
             PhysicsWorld::colliderOf(*o, i));
    } else {
      test(*o, *shape, o->getWorldTransform(), PhysicsWorld::colliderOf(*o, -1));
    }
    return true;
  }

  void test(const btCollisionObject& o, const btCollisionShape& shape, const btTransform& where, Collider* c) {
    // The layer belongs to the collider, so children of one body can be filtered separately.
    // Bullet's broadphase groups play no part in it.
    if (!c || !(mask & (1u << c->layer()))) return;
    // The ray moves into the shape's frame. Rotation and translation keep proportions, so a
    // parameter t along d is also the fraction along the world ray.
    const btVector3 a = where.invXform(from), b = where.invXform(to), d = b - a;
    switch (shape.getShapeType()) {
      case BOX_SHAPE_PROXYTYPE: {
        // Bullet stores a box shrunk by its margin; this gives back the full size.
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        // The ray is inside the box between the latest entry and the earliest exit over the three
        // axes. With half size 1 and x going from -3 to 1, d is 4, so it enters at (-1 + 3) / 4 =
        // 0.5 and leaves at (1 + 3) / 4 = 1.
        float enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
          // Parallel to this pair of faces: outside them the ray can never hit, between them the
          // axis sets no limit.
          if (std::abs(d[i]) < 1e-12f) {
            if (std::abs(a[i]) > half[i]) return;
            continue;
          }
          float t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
          if (t0 > t1) std::swap(t0, t1);
          if (t0 > enter) enter = t0, axis = i;
          leave = std::min(leave, t1);
        }
        // A negative entry means that the ray starts inside or that the box lies behind it. An
        // entry at or past fraction is no nearer than the hit already held.
        if (axis < 0 || enter < 0 || enter > leave || enter >= fraction) return;
        btVector3 n(0, 0, 0);
        // The face that was entered looks back against the ray.
        n[axis] = d[axis] > 0 ? -1 : 1;
        take(enter, where.getBasis() * n, c);
        return;
      }
      case SPHERE_SHAPE_PROXYTYPE: {
        const float r = static_cast<const btSphereShape&>(shape).getRadius();
        // Solves dd·t² + 2·ad·t + aa = 0 for the nearer root. Radius 1, start at x = -3 and d = 4
        // give dd 16, ad -12, aa 8, so disc is 16 and t = (12 - 4) / 16 = 0.5, which is x = -1.
        const float dd = d.dot(d), ad = a.dot(d), aa = a.dot(a) - r * r;
        if (aa <= 0) return;  // starts inside
        const float disc = ad * ad - dd * aa;
        if (disc < 0) return;
        const float t = (-ad - std::sqrt(disc)) / dd;
        if (t < 0 || t >= fraction) return;
        take(t, where.getBasis() * (a + d * t).normalized(), c);
        return;
      }
      default: {
        btCollisionWorld::ClosestRayResultCallback single(from, to);
        // Starting from the best fraction so far makes Bullet report nearer hits only.
        single.m_closestHitFraction = fraction;
        // Selects the GJK cast for convex shapes in place of Bullet's default sub-simplex one.
        single.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        btTransform f, t;
        f.setIdentity();
        t.setIdentity();
        f.setOrigin(from);
        t.setOrigin(to);
        btCollisionWorld::rayTestSingle(f, t, const_cast<btCollisionObject*>(&o), &shape, where, single);
        if (!single.hasHit() || single.m_closestHitFraction >= fraction) return;
        const btVector3 point = from.lerp(to, single.m_closestHitFraction);
        take(single.m_closestHitFraction, exactNormal(shape, where, point, single.m_hitNormalWorld.normalized()), c);
        return;
      }
    }
  }

  // Overwrites the held hit without comparing; callers have already checked that t is below
  // fraction.
  void take(float t, const btVector3& n, Collider* c) {
    fraction = t;
    normal = n;
    collider = c;
  }

  // The capsule's normal follows from the point as well; other shapes keep what the cast found.
  static btVector3 exactNormal(const btCollisionShape& shape, const btTransform& where, const btVector3& point,
                               const btVector3& castNormal) {
    if (shape.getShapeType() != CAPSULE_SHAPE_PROXYTYPE) return castNormal;
    const auto& capsule = static_cast<const btCapsuleShape&>(shape);
    const int up = capsule.getUpAxis();
    btVector3 n = where.invXform(point);
    // Subtracting the nearest point of the capsule's axis leaves the outward direction. With half
    // height 1, a local point (0.5, 1.2, 0) becomes (0.5, 0.2, 0) on the cap, while (0.5, 0.4, 0)
    // becomes (0.5, 0, 0) on the side. A point practically on the axis has no such direction and
    // keeps the cast's normal.
    n[up] -= std::clamp(n[up], -capsule.getHalfHeight(), capsule.getHalfHeight());
    return n.length2() < 1e-12f ? castNormal : where.getBasis() * n.normalized();
  }

  btVector3 from, to;
  std::uint32_t mask;
  const btCollisionObject* ignore;
  float fraction = 1;
  btVector3 normal{0, 0, 0};
  Collider* collider = nullptr;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, const btCollisionObject* ignore)
      : ClosestConvexResultCallback(from, to), mask(mask), ignore(ignore) {}
  // Replaces Bullet's group and mask test entirely, so the sweep sees the same kinds of object as
  // the ray casts.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return accepts(*static_cast<const btCollisionObject*>(proxy->m_clientObject), ignore);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    Collider* c = PhysicsWorld::colliderOf(*r.m_hitCollisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    // Handing back the unchanged fraction rejects the hit without shortening the sweep, so
    // something behind a masked-out collider can still be found.
    if (!c || !(mask & (1u << c->layer()))) return m_closestHitFraction;
    collider = c;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  std::uint32_t mask;
  const btCollisionObject* ignore;
  Collider* collider = nullptr;
};

// Collects the colliders of one candidate that truly touch a trigger (distance at most zero).
struct TriggerContacts : btCollisionWorld::ContactResultCallback {
  explicit TriggerContacts(const btCollisionObject& candidate) : candidate(candidate) {
    m_collisionFilterGroup = -1;
    m_collisionFilterMask = -1;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet also reports points where the surfaces are still slightly apart.
    if (cp.getDistance() > 0) return 0;
    // Bullet may hand over the two objects in either order, and the child index has to come from
    // the candidate's side.
    const bool firstIsCandidate = w0->getCollisionObject() == &candidate;
    (void)w1;
    Collider* c = PhysicsWorld::colliderOf(candidate, firstIsCandidate ? index0 : index1);
    if (c && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return 0;
  }
  const btCollisionObject& candidate;
  std::vector<Collider*> found;
};

}  // namespace

std::uint64_t PhysicsWorld::actorSerial(const btCollisionObject& o) {
  // A body's solid colliders share the body's serial, so it counts as one actor in collisions
  // however many shapes it carries. Zero stands for an object of neither kind.
  if (o.getUserIndex() == kColliderKind) return static_cast<const Collider*>(o.getUserPointer())->serial_;
  if (o.getUserIndex() == kBodyKind) return static_cast<const Rigidbody*>(o.getUserPointer())->serial_;
  return 0;
}

void PhysicsWorld::insertBySerial(std::vector<Collider*>& list, Collider* c) {
  // Keeps registration order even when an older collider is placed again: 5 goes between 3 and 9.
  auto at = std::lower_bound(list.begin(), list.end(), c->serial_, [](Collider* a, std::uint64_t s) { return a->serial_ < s; });
  list.insert(at, c);
}

PhysicsWorld::PhysicsWorld(Scene& scene) : SceneSystem(scene) { scene.engine().module<PhysicsModule>(); }

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(const Vec3& g) {
  // A NaN here would spread into the velocity of the bodies, so the previous gravity stays.
  if (!finite(g)) {
    logError("PhysicsWorld::setGravity(): gravity is not finite; ignored");
    return;
  }
  gravity_ = g;
  bullet_.world().setGravity(toBt(g));
  for (Rigidbody* b : bodies_) b->applyFlags();
}

// ---- lookups ----

Collider* PhysicsWorld::colliderOf(const btCollisionObject& object, int childIndex) {
  if (object.getUserIndex() == kColliderKind) return static_cast<Collider*>(object.getUserPointer());
  if (object.getUserIndex() == kBodyKind) return static_cast<Rigidbody*>(object.getUserPointer())->childCollider(childIndex);
  return nullptr;
}

Rigidbody* PhysicsWorld::bodyOf(const btCollisionObject& object) {
  if (object.getUserIndex() == kBodyKind) return static_cast<Rigidbody*>(object.getUserPointer());
  if (object.getUserIndex() == kColliderKind) return static_cast<Collider*>(object.getUserPointer())->body_;
  return nullptr;
}

Collider* PhysicsWorld::findCollider(std::uint64_t serial) const {
  // Binary search works because new serials are the largest so far and erasing keeps the order. A
  // serial that has left the list gives nullptr.
  auto it = std::lower_bound(colliders_.begin(), colliders_.end(), serial, [](Collider* c, std::uint64_t s) { return c->serial_ < s; });
  return it != colliders_.end() && (*it)->serial_ == serial ? *it : nullptr;
}

Rigidbody* PhysicsWorld::findBody(std::uint64_t serial) const {
  auto it = std::lower_bound(bodies_.begin(), bodies_.end(), serial, [](Rigidbody* b, std::uint64_t s) { return b->serial_ < s; });
  return it != bodies_.end() && (*it)->serial_ == serial ? *it : nullptr;
}

// ---- registration ----

void PhysicsWorld::add(Collider& c) {
  c.world_ = this;
  // Comes before place, which sorts triggers by serial.
  c.serial_ = nextSerial_++;
  colliders_.push_back(&c);
  place(c);
}

void PhysicsWorld::remove(Collider& c) {
  // Has to run while the collider is still listed with its serial, because endPairs looks it up to
  // queue the exits.
  unplace(c);
  std::erase(colliders_, &c);
  c.world_ = nullptr;
  c.serial_ = 0;
}

// Ends the collider's pairs, so one that stays inside a trigger gets an exit now and a fresh enter
// after the next step. The serial does not change.
void PhysicsWorld::refresh(Collider& c) {
  unplace(c);
  place(c);
}

void PhysicsWorld::place(Collider& c) {
  Rigidbody* body = c.findBody();
  if (body && !body->body_) {
    c.placement_ = Collider::Placement::Waiting;
    return;
  }
  if (body && !c.isTrigger()) {
    body->attach(c);
    c.placement_ = Collider::Placement::BodyChild;
    return;
  }
  makeOwnObject(c, c.isTrigger(), body);
  if (c.isTrigger()) {
    insertBySerial(triggers_, &c);
    if (body) {
      insertBySerial(body->triggers_, &c);
      insertBySerial(bodyTriggers_, &c);
    }
    c.placement_ = body ? Collider::Placement::BodyTrigger : Collider::Placement::Trigger;
  } else {
    c.placement_ = Collider::Placement::Static;
  }
}

void PhysicsWorld::makeOwnObject(Collider& c, bool trigger, Rigidbody* body) {
  namespace g = collision_groups;
  c.body_ = body;
  const ChainTransform chain = chainTransform(c.object(), body ? &body->object() : nullptr);
  const Vec3 outerScale = body ? body->object().transform().lossyScale() : Vec3(1.0f);
  const Vec3 scale = outerScale * chain.scale;
  if (!c.shape_ || c.shapeScale_ != scale) {
    c.shape_ = c.makeShape(scale);
    c.shapeScale_ = scale;
  }
  c.shape_->setUserPointer(&c);
  c.shapePose_ = Pose{outerScale * chain.position, chain.rotation} * Pose{c.center() * scale, Quat(1, 0, 0, 0)};
  if (body) {
    c.watch_.snapshot(c.object(), &body->object());
  } else {
    watchStatic(c);
  }
  const Pose world = body ? body->pose_ * c.shapePose_ : c.shapePose_;
  if (trigger) {
    c.object_ = std::make_unique<btGhostObject>();
  } else {
    c.object_ = std::make_unique<btCollisionObject>();
  }
  btCollisionObject& o = *c.object_;
  o.setCollisionShape(c.shape_.get());
  o.setWorldTransform(toBt(world));
  o.setUserPointer(&c);
  o.setUserIndex(kColliderKind);
  if (trigger) BulletWorld::markTrigger(o);
  // A static collider or trigger sleeps, so Bullet refreshes its bounds only when we move it. A trigger
  // riding on a body stays awake, moving with it.
  if (!body) o.setActivationState(ISLAND_SLEEPING);
  const int group = trigger ? (body ? g::kAttachedTrigger : g::kTrigger) : g::kStatic;
  const int mask = trigger ? (body ? g::kAttachedTriggerMask : g::kTriggerMask) : g::kStaticMask;
  bullet_.world().addCollisionObject(&o, group, mask);
}

void PhysicsWorld::unplace(Collider& c) {
  // Pairs end first, while the collider still knows its body (the events name both objects).
  if (c.serial_) endPairs(c.serial_);
  switch (c.placement_) {
    case Collider::Placement::BodyChild:
      if (c.body_) c.body_->detach(c);
      break;
    case Collider::Placement::Static:
    case Collider::Placement::Trigger:
      unwatchStatic(c);
      [[fallthrough]];
    case Collider::Placement::BodyTrigger:
      if (c.placement_ == Collider::Placement::BodyTrigger && c.body_) std::erase(c.body_->triggers_, &c);
      if (c.placement_ != Collider::Placement::Static) forgetTrigger(c);
      bullet_.world().removeCollisionObject(c.object_.get());
      c.object_.reset();
      std::erase(triggers_, &c);
      break;
    case Collider::Placement::None:
    case Collider::Placement::Waiting:
      break;
  }
  c.placement_ = Collider::Placement::None;
  c.body_ = nullptr;
}

void PhysicsWorld::add(Rigidbody& b) {
  b.serial_ = nextSerial_++;
  b.createBody(*this);
  bodies_.push_back(&b);
  // Colliders that were waiting for this body, or that came up before it as static ones, join it now:
  // only those under its object can be its own, taken in serial order as they were registered.
  std::vector<Collider*> own;
  for (Collider* c : b.object().getAllInChildren<Collider>(true))
    if (c->world_ == this && c->findBody() == &b) own.push_back(c);
  std::sort(own.begin(), own.end(), [](Collider* x, Collider* y) { return x->serial_ < y->serial_; });
  for (Collider* c : own) refresh(*c);
  for (WheelCollider* w : wheels_)
    if (!w->body_ && w->object().getInParent<Rigidbody>() == &b) {
      w->body_ = &b;
      b.wheels_.push_back(w);
      b.setNeverSleep(true);
    }
}

void PhysicsWorld::remove(Rigidbody& b) {
  // Works on a copy, because unplace takes colliders out of the body's own lists. Sorting by
  // serial fixes the order in which their exits are queued.
  std::vector<Collider*> own = b.children_;
  own.insert(own.end(), b.triggers_.begin(), b.triggers_.end());
  std::sort(own.begin(), own.end(), [](Collider* x, Collider* y) { return x->serial_ < y->serial_; });
  for (Collider* c : own) {
    unplace(*c);
    // The component may still be found among the parents, so the colliders wait for it to return
    // rather than turn static at once.
    c->placement_ = Collider::Placement::Waiting;
  }
  // Solid contacts are keyed by the body's serial, so unplacing its colliders has not ended those.
  endPairs(b.serial_);
  for (WheelCollider* w : b.wheels_) w->body_ = nullptr;
  b.wheels_.clear();
  b.destroyBody();
  std::erase(bodies_, &b);
  b.serial_ = 0;
}

void PhysicsWorld::bodyDestroyed(Rigidbody&) {
  // The destroyed body no longer counts as anyone's: its colliders become static or join a body further up.
  for (Collider* c : colliders_)
    if (c->placement_ == Collider::Placement::Waiting) refresh(*c);
  for (WheelCollider* w : wheels_)
    if (!w->body_)
      if (Rigidbody* b = w->object().getInParent<Rigidbody>(); b && b->body_) {
        w->body_ = b;
        b->wheels_.push_back(w);
        b->setNeverSleep(true);
      }
}

void PhysicsWorld::add(WheelCollider& w) {
  wheels_.push_back(&w);
  if (Rigidbody* b = w.object().getInParent<Rigidbody>(); b && b->body_) {
    w.body_ = b;
    b->wheels_.push_back(&w);
    b->setNeverSleep(true);
  }
}

void PhysicsWorld::remove(WheelCollider& w) {
  if (w.body_) std::erase(w.body_->wheels_, &w);
  w.body_ = nullptr;
  w.grounded_ = false;
  std::erase(wheels_, &w);
}

// ---- events ----

void PhysicsWorld::endPairs(std::uint64_t serial) {
  std::vector<PairKey> ended;
  triggerPairs_.forget(serial, ended);
  for (const PairKey& k : ended) {
    Collider* trigger = findCollider(k.first);
    Collider* other = findCollider(k.second);
    // The event stores both pointers, so an exit is queued only while both sides are still
    // registered.
    if (trigger && other) queueTrigger(PhysicsEvent::Kind::TriggerExit, *trigger, *other);
  }
  ended.clear();
  // Contacts end silently, as there is no exit event for them. Forgetting the pair lets the next
  // touch count as a new beginning.
  contactPairs_.forget(serial, ended);
}

void PhysicsWorld::queueTrigger(PhysicsEvent::Kind kind, Collider& trigger, Collider& other) {
  PhysicsEvent e;
  e.kind = kind;
  e.a = &trigger;
  e.b = &other;
  e.aObject = &trigger.object();
  e.bObject = &other.object();
  // The body's object is recorded only when it differs from the collider's, so that one object is
  // not told twice.
  if (trigger.body_ && &trigger.body_->object() != e.aObject) e.aBodyObject = &trigger.body_->object();
  if (other.body_ && &other.body_->object() != e.bObject) e.bBodyObject = &other.body_->object();
  pending_.push_back(e);
}

void PhysicsWorld::deliverPending() {
  if (delivering_) return;  // the running delivery picks the new ones up
  delivering_ = true;
  Scene& s = scene();
  // The size is read again on every turn, so events queued by handlers go out in this same loop,
  // after the earlier ones.
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    const PhysicsEvent e = pending_[i];  // a handler may queue more, which moves the vector
    switch (e.kind) {
      case PhysicsEvent::Kind::TriggerEnter:
        s.sendTriggerEnter(*e.aObject, *e.b);
        if (e.aBodyObject) s.sendTriggerEnter(*e.aBodyObject, *e.b);
        s.sendTriggerEnter(*e.bObject, *e.a);
        if (e.bBodyObject) s.sendTriggerEnter(*e.bBodyObject, *e.a);
        break;
      case PhysicsEvent::Kind::TriggerExit:
        s.sendTriggerExit(*e.aObject, *e.b);
        if (e.aBodyObject) s.sendTriggerExit(*e.aBodyObject, *e.b);
        s.sendTriggerExit(*e.bObject, *e.a);
        if (e.bBodyObject) s.sendTriggerExit(*e.bBodyObject, *e.a);
        break;
      case PhysicsEvent::Kind::CollisionEnter:
        s.sendCollisionEnter(*e.aObject, e.forA);
        if (e.aBodyObject) s.sendCollisionEnter(*e.aBodyObject, e.forA);
        s.sendCollisionEnter(*e.bObject, e.forB);
        if (e.bBodyObject) s.sendCollisionEnter(*e.bBodyObject, e.forB);
        break;
    }
  }
  pending_.clear();
  delivering_ = false;
}

void PhysicsWorld::gatherCandidates(Collider& trigger, std::vector<const btCollisionObject*>& out) {
  out.clear();
  auto* ghost = static_cast<btGhostObject*>(trigger.object_.get());
  if (!trigger.body_) {
    for (int i = 0; i < ghost->getNumOverlappingObjects(); ++i) out.push_back(ghost->getOverlappingObject(i));
    return;
  }
  // A trigger riding on a body has just been moved with it: ask the broadphase where it is now.
  struct Collect : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>& out;
    const btBroadphaseProxy& self;
    Collect(std::vector<const btCollisionObject*>& out, const btBroadphaseProxy& self) : out(out), self(self) {}
    bool process(const btBroadphaseProxy* proxy) override {
      // aabbTest reports every box it meets, so the two-way group and mask check that Bullet makes
      // for ordinary pairs is repeated here.
      if (proxy != &self && (proxy->m_collisionFilterGroup & self.m_collisionFilterMask) &&
          (self.m_collisionFilterGroup & proxy->m_collisionFilterMask))
        out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      return true;
    }
  } collect(out, *ghost->getBroadphaseHandle());
  btVector3 lo, hi;
  ghost->getCollisionShape()->getAabb(ghost->getWorldTransform(), lo, hi);
  bullet_.world().getBroadphase()->aabbTest(lo, hi, collect);
  // The broadphase visits in its own tree order; the events are sorted later, but keep the tests in a fixed order.
  std::sort(out.begin(), out.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
    return actorSerial(*a) < actorSerial(*b);
  });
}

void PhysicsWorld::forgetTrigger(Collider& c) {
  std::erase(bodyTriggers_, &c);
  if (c.occupied_) std::erase(occupied_, &c);
  c.occupied_ = false;
  std::erase(bullet_.newlyOverlapped(), c.object_.get());
}

// A static trigger nothing overlaps can neither gain nor lose a touch this step: the broadphase notes
// the ones something has come into, and they are looked at until they are empty again.
void PhysicsWorld::noteOccupied() {
  for (const btCollisionObject* o : bullet_.newlyOverlapped()) {
    if (o->getUserIndex() != kColliderKind) continue;
    auto* c = static_cast<Collider*>(o->getUserPointer());
    if (c->placement_ != Collider::Placement::Trigger || c->occupied_) continue;
    c->occupied_ = true;
    occupied_.push_back(c);
  }
  bullet_.newlyOverlapped().clear();
}

void PhysicsWorld::gatherTriggers() {
  noteOccupied();
  std::vector<Collider*> looked = bodyTriggers_;
  looked.insert(looked.end(), occupied_.begin(), occupied_.end());
  std::sort(looked.begin(), looked.end(), [](Collider* x, Collider* y) { return x->serial_ < y->serial_; });
  std::vector<PairKey> current;
  std::vector<const btCollisionObject*> candidates;
  for (Collider* t : looked) {
    auto* ghost = static_cast<btGhostObject*>(t->object_.get());
    gatherCandidates(*t, candidates);
    for (const btCollisionObject* o : candidates) {
      if (BulletWorld::isTrigger(*o)) continue;
      Rigidbody* other = bodyOf(*o);
      if (t->body_ && other == t->body_) continue;  // its own body
      if (!t->body_ && !other) continue;           // two static things never meet
      // A bounding-box overlap is only a candidate: confirm it with a precise contact test. The test
      // finds nothing between two sleeping objects, and a body may fall asleep inside a static trigger,
      // so the trigger is awake for it.
      TriggerContacts contacts(*o);
      const bool asleep = ghost->getActivationState() == ISLAND_SLEEPING;
      if (asleep) ghost->forceActivationState(ACTIVE_TAG);
      bullet_.world().contactPairTest(ghost, const_cast<btCollisionObject*>(o), contacts);
      if (asleep) ghost->forceActivationState(ISLAND_SLEEPING);
      for (Collider* c : contacts.found) current.push_back({t->serial_, c->serial_});
    }
  }
  std::erase_if(occupied_, [](Collider* c) {
    if (static_cast<btGhostObject*>(c->object_.get())->getNumOverlappingObjects() > 0) return false;
    c->occupied_ = false;
    return true;
  });
  std::vector<PairKey> began, ended;
  triggerPairs_.update(std::move(current), began, ended);
  for (const PairKey& k : ended)
    if (Collider* a = findCollider(k.first); a)
      if (Collider* b = findCollider(k.second); b) queueTrigger(PhysicsEvent::Kind::TriggerExit, *a, *b);
  for (const PairKey& k : began)
    if (Collider* a = findCollider(k.first); a)
      if (Collider* b = findCollider(k.second); b) queueTrigger(PhysicsEvent::Kind::TriggerEnter, *a, *b);
}

void PhysicsWorld::gatherCollisions() {
  struct Touch {
    PairKey key;
    btPersistentManifold* manifold;
  };
  std::vector<Touch> touches;
  btCollisionDispatcher& d = bullet_.dispatcher();
  const std::vector<PairKey>& known = contactPairs_.pairs();
  for (int i = 0; i < d.getNumManifolds(); ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int n = m->getNumContacts();
    if (n == 0) continue;
    const std::uint64_t s0 = actorSerial(*m->getBody0()), s1 = actorSerial(*m->getBody1());
    if (!s0 || !s1) continue;
    // Ordered, because Bullet may store the two bodies either way round; several manifolds between
    // the same two actors give equal keys.
    const PairKey key{std::min(s0, s1), std::max(s0, s1)};
    // Distances are negative when the shapes overlap, so the smallest is the deepest. A pair 0.01
    // apart does not begin, being past 0.005, but a known pair at 0.01 continues.
    float closest = m->getContactPoint(0).getDistance();
    for (int k = 1; k < n; ++k) closest = std::min(closest, m->getContactPoint(k).getDistance());
    // Begin at a real touch; once begun, a pair keeps touching while Bullet keeps any point for it.
    if (closest > kTouchDistance && !std::binary_search(known.begin(), known.end(), key)) continue;
    touches.push_back({key, m});
  }
  std::vector<PairKey> current;
  current.reserve(touches.size());
  for (const Touch& t : touches) current.push_back(t.key);
  std::vector<PairKey> began, ended;
  contactPairs_.update(std::move(current), began, ended);

  for (const PairKey& key : began) {
    // Always finds one, since began is drawn from these keys. When several manifolds share the
    // key, the first supplies the details.
    auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.key == key; });
    btPersistentManifold* m = it->manifold;
    const bool swapped = actorSerial(*m->getBody0()) != key.first;  // side A is the lower serial
    const btCollisionObject* objA = swapped ? m->getBody1() : m->getBody0();
    const btCollisionObject* objB = swapped ? m->getBody0() : m->getBody1();
    int deepest = 0;
    Vec3 impulseOn0(0.0f);
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      if (p.getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
      // Bullet's normal points from body 1 to body 0, so the sum of the normal and both friction
      // parts is the impulse on body 0.
      impulseOn0 += toGlm(p.m_normalWorldOnB * p.getAppliedImpulse() + p.m_lateralFrictionDir1 * p.m_appliedImpulseLateral1 +
                          p.m_lateralFrictionDir2 * p.m_appliedImpulseLateral2);
    }
    const btManifoldPoint& p = m->getContactPoint(deepest);
    // m_index0 belongs to the manifold's body 0, so the indices trade places along with the sides.
    Collider* colA = colliderOf(*objA, swapped ? p.m_index1 : p.m_index0);
    Collider* colB = colliderOf(*objB, swapped ? p.m_index0 : p.m_index1);
    if (!colA || !colB) continue;
    Rigidbody* bodyA = bodyOf(*objA);
    Rigidbody* bodyB = bodyOf(*objB);
    const Vec3 point = toGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
    const Vec3 normalToward0 = toGlm(p.m_normalWorldOnB);  // from body 1 towards body 0
    // Speed of the body's material at the contact, with the part due to spin. It uses the
    // velocities saved before the step, as the solver has already changed the current ones. A side
    // without a body counts as standing still.
    auto pointVelocity = [&](Rigidbody* b) {
      if (!b) return Vec3(0.0f);
      return b->preStepVelocity_ + glm::cross(b->preStepAngularVelocity_, point - b->worldCenterOfMass());
    };
    const Vec3 relative = pointVelocity(bodyA) - pointVelocity(bodyB);
    PhysicsEvent e;
    e.kind = PhysicsEvent::Kind::CollisionEnter;
    e.a = colA;
    e.b = colB;
    e.aObject = &colA->object();
    e.bObject = &colB->object();
    if (bodyA && &bodyA->object() != e.aObject) e.aBodyObject = &bodyA->object();
    if (bodyB && &bodyB->object() != e.bObject) e.bBodyObject = &bodyB->object();
    const Vec3 normalTowardA = swapped ? -normalToward0 : normalToward0;
    const Vec3 impulseOnA = swapped ? -impulseOn0 : impulseOn0;
    e.forA = {bodyB ? &bodyB->object() : &colB->object(), colB, bodyB, point, normalTowardA, impulseOnA, relative,
              m->getNumContacts()};
    // The mirror image of forA: the other side is now A, and normal, impulse and relative velocity
    // change sign.
    e.forB = {bodyA ? &bodyA->object() : &colA->object(), colA, bodyA, point, -normalTowardA, -impulseOnA, -relative,
              m->getNumContacts()};
    pending_.push_back(e);
  }
}

// ---- the step ----

void PhysicsWorld::poseStatic(Collider& c) {
  const ChainTransform chain = chainTransform(c.object(), nullptr);
  if (chain.scale != c.shapeScale_) {
    rescaled_.push_back(&c);  // the shape is rebuilt once the sweep is over
    return;
  }
  // The chain runs to the root here, so its scale is already the full world scale. The formula
  // must agree with makeOwnObject, or an unmoved collider would seem to have moved.
  const Pose pose = Pose{chain.position, chain.rotation} * Pose{c.center() * chain.scale, Quat(1, 0, 0, 0)};
  if (pose == c.shapePose_) return;
  c.shapePose_ = pose;
  c.object_->setWorldTransform(toBt(pose));
  bullet_.world().updateSingleAabb(c.object_.get());
}

void PhysicsWorld::watchStatic(Collider& c) {
  // Counts placements, so a collider placed again and a trigger without a body add to it as well.
  ++staticsSinceOptimize_;
  c.object().transform().addWatcher(&c);
}

void PhysicsWorld::unwatchStatic(Collider& c) {
  c.object().transform().removeWatcher(&c);
  // The entry is blanked rather than erased, because syncStatics may be walking this list by
  // index.
  if (c.staticMoved_) std::replace(movedStatics_.begin(), movedStatics_.end(), &c, static_cast<Collider*>(nullptr));
  c.staticMoved_ = false;
  c.staticReparented_ = false;
}

void PhysicsWorld::staticMoved(Collider& c, bool reparented) {
  // Once set, the flag stays until the sweep, so a plain move after a change of parents still
  // leads to a full refresh. The check below allows one list entry per collider, however often it
  // moves.
  c.staticReparented_ = c.staticReparented_ || reparented;
  if (c.staticMoved_) return;
  c.staticMoved_ = true;
  movedStatics_.push_back(&c);
}

void PhysicsWorld::syncStatics() {
  // Walked by index: placing a collider again may queue or drop others.
  for (std::size_t i = 0; i < movedStatics_.size(); ++i) {
    Collider* c = movedStatics_[i];
    if (!c) continue;
    const bool reparented = c->staticReparented_;
    // Cleared before the collider is handled, so a move reported while it is being placed queues
    // it again.
    c->staticMoved_ = false;
    c->staticReparented_ = false;
    movedStatics_[i] = nullptr;
    if (reparented) refresh(*c);  // a new chain of parents may hold a rigid body
    else poseStatic(*c);
  }
  movedStatics_.clear();
  // refresh builds a new shape for these, because the stored scale no longer matches.
  for (Collider* c : rescaled_) refresh(*c);
  rescaled_.clear();
}

void PhysicsWorld::physicsStep(float dt) {
  deliverPending();
  syncStatics();
  // Bullet's tree of static things is only tuned a little each step; a level that has just come in gets
  // rebuilt, which makes every ray and broadphase query against it cheaper. New things join Bullet's tree
  // of moving things first and pass one by one into the static tree over its next steps, which leaves
  // that tree lopsided: it is rebuilt once more when they have passed.
  if (staticsSinceOptimize_ >= kOptimizeAfterStatics) {
    bullet_.optimizeBroadphase();
    staticsSinceOptimize_ = 0;
    stepsToSettledOptimize_ = kStepsToSettle;
  } else if (stepsToSettledOptimize_ > 0 && --stepsToSettledOptimize_ == 0) {
    bullet_.optimizeBroadphase();
  }
  for (Rigidbody* b : bodies_) b->syncFromScene(dt);
  for (Rigidbody* b : bodies_) b->beforeStep(dt);
  for (Rigidbody* b : bodies_)
    if (!b->wheels_.empty()) VehicleSolver::step(*b, dt, *this);
  // Exactly one internal step of dt: no sub-steps and no interpolation of Bullet's own.
  bullet_.world().stepSimulation(dt, 0, dt);
  // No second broadphase pass: during the step Bullet swept each moving body's bounding box to where it
  // was heading, and kinematic bodies were placed before it, so the static triggers' candidate lists already
  // hold what can touch them now. Triggers riding on bodies ask the broadphase themselves.
  for (Rigidbody* b : bodies_) b->afterStep();
  const float f = interpolationFraction();
  for (Rigidbody* b : bodies_) b->writePose(f);
  gatherTriggers();
  gatherCollisions();
  deliverPending();
}

float PhysicsWorld::interpolationFraction() const {
  const Time& t = scene().engine().time();
  // The share of a fixed step that has built up since the last one: 5 ms of 20 ms gives 0.25.
  // Clamped, since more than a whole step may be pending.
  const double f = t.pendingFixedTime() / double(t.fixedDeltaTime());
  return float(std::clamp(f, 0.0, 1.0));
}

void PhysicsWorld::interpolate() {
  const float f = interpolationFraction();
  for (Rigidbody* b : bodies_)
    if (b->interpolate_) b->writePose(f);
}

void PhysicsWorld::lateFrame() {
  deliverPending();
  interpolate();
}

// ---- queries ----

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, const Rigidbody* ignore) const {
  const float len = glm::length(direction);
  // NaN has to be refused here, as it would slip through both the minimum and the comparison with
  // zero below. Infinity is allowed for the distance and gets capped.
  if (!finite(origin) || !std::isfinite(len) || len < 1e-9f || std::isnan(maxDistance)) {
    logError("PhysicsWorld::raycast(): origin or direction is not usable; no hit");
    return std::nullopt;
  }
  const float distance = std::min(maxDistance, kLongestCast);
  if (distance <= 0) return std::nullopt;
  // The caller's direction need not have unit length: (0, 0, 2) with distance 10 still ends 10
  // away.
  const Vec3 dir = direction / len;
  const btVector3 from = toBt(origin), to = toBt(origin + dir * distance);
  RayQuery query(from, to, layerMask, ignore ? ignore->bulletBody() : nullptr);
  // The broadphase walk only uses Bullet's scratch stacks; the world itself is not changed.
  const_cast<BulletWorld&>(bullet_).world().getBroadphase()->rayTest(from, to, query);
  if (!query.collider) return std::nullopt;
  // The fraction is of the capped distance: 0.25 of a 40 m cast is a hit at 10 m.
  return RaycastHit{toGlm(from.lerp(to, query.fraction)), toGlm(query.normal), query.fraction * distance, query.collider};
}

std::optional<RaycastHit> PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                                   float maxDistance, std::uint32_t layerMask,
                                                   const Rigidbody* ignore) const {
  const float len = glm::length(direction);
  if (!finite(origin) || !std::isfinite(len) || len < 1e-9f || !std::isfinite(radius) || radius <= 0 ||
      std::isnan(maxDistance)) {
    logError("PhysicsWorld::sphereCast(): origin, direction or radius is not usable; no hit");
    return std::nullopt;
  }
  const float distance = std::min(maxDistance, kLongestCast);
  if (distance <= 0) return std::nullopt;
  const Vec3 dir = direction / len;
  btSphereShape sphere(radius);
  btTransform from, to;
  from.setIdentity();
  to.setIdentity();
  from.setOrigin(toBt(origin));
  to.setOrigin(toBt(origin + dir * distance));
  SweepCallback cb(from.getOrigin(), to.getOrigin(), layerMask, ignore ? ignore->bulletBody() : nullptr);
  bullet_.world().convexSweepTest(&sphere, from, to, cb);
  // A hit counts only with the collider that SweepCallback noted beside it.
  if (!cb.hasHit() || !cb.collider) return std::nullopt;
  // The distance is how far the sphere's centre travels, not how far away the contact point is:
  // radius 0.5 heading straight at a wall 10 m off gives about 9.5.
  return RaycastHit{toGlm(cb.m_hitPointWorld), glm::normalize(toGlm(cb.m_hitNormalWorld)),
                    cb.m_closestHitFraction * distance, cb.collider};
}

}  // namespace eng
