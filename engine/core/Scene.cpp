// Scene lifecycle. Within a scene, behaviours are called in the order their components were created.
// Activation runs parent first; deactivation runs children first. Destruction is queued and happens at
// the end of the frame, after the draw; destroyed objects are no longer found or called from the moment
// they are marked.
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex), scheduler_(engine.time()) {}

// unload() returns at once when it has already run, so a scene unloaded earlier can still be
// destructed normally.
Scene::~Scene() { unload(); }

Object* Scene::createObject(std::string name, Object* parent) {
  // Objects are held by unique_ptr, so an Object pointer stays good when the list grows. Ids count
  // up from nextId_, which lets later code look an object up by id instead of keeping a pointer
  // that may dangle.
  objects_.push_back(std::make_unique<Object>(*this, std::move(name), nextId_++));
  Object* o = objects_.back().get();
  if (parent) o->setParent(parent, false);
  return o;
}

// Behaviours are registered even while the scene is building or the object is inactive, which
// fixes their call order at attach time. Waking is then left to finishBuild() or
// activationChanged().
void Scene::componentAttached(Object& object, Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c)) behaviours_.push_back(b);
  if (building_ || !object.activeInHierarchy()) return;
  wake(c);
  if (c.enabled()) enableComponent(c);
}

void Scene::wake(Component& c) {
  if (c.awoken_) return;
  // Set before the call, so that an awake() that leads back here, for example by activating its
  // own object, does not run twice.
  c.awoken_ = true;
  c.awake();
}

// live_ pairs the callbacks: onEnable() runs on the change to live and onDisable() on the change
// back, however often either side is requested. A component marked for destruction cannot become
// live again.
void Scene::enableComponent(Component& c) {
  if (c.live_ || c.destroyPending_) return;
  c.live_ = true;
  c.onEnable();
  // Queued even if onEnable() has just switched the component off again; runPendingStarts() then
  // holds the entry back until the behaviour is active.
  queueStart(c);
}

void Scene::queueStart(Component& c) {
  auto* b = dynamic_cast<Behaviour*>(&c);
  // startQueued_ keeps a behaviour that is toggled off and on before its first start from being
  // listed twice, and started_ limits start() to one call.
  if (!b || b->started_ || b->startQueued_) return;
  b->startQueued_ = true;
  pendingStarts_.push_back(b);
}

void Scene::disableComponent(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  c.onDisable();
}

void Scene::finishBuild() {
  // Cleared first, so that components attached from an awake() below are woken by
  // componentAttached(). The loop therefore covers just the objects that existed at this point.
  building_ = false;
  // Objects made while building are woken in creation order, each object's components in their order.
  const std::size_t count = objects_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Object& o = *objects_[i];
    if (!o.activeInHierarchy() || o.isDestroyed()) continue;
    for (std::size_t k = 0; k < o.components_.size(); ++k) {
      Component& c = *o.components_[k];
      wake(c);
      // The activity is asked again because the awake() just run may have deactivated the object.
      if (c.enabled() && o.activeInHierarchy()) enableComponent(c);
    }
  }
}

// Handles the components of this one object and does not descend to its children; instantiateAt()
// walks the tree itself and calls this for each active object.
void Scene::activationChanged(Object& object, bool nowActive) {
  if (building_) return;
  // By index: an awake or onEnable may add components to the object, which moves the list.
  if (nowActive) {
    for (std::size_t k = 0; k < object.components_.size(); ++k) {
      Component& c = *object.components_[k];
      if (c.destroyPending_) continue;
      wake(c);
      if (c.enabled() && object.activeInHierarchy()) enableComponent(c);
    }
  } else {
    for (std::size_t k = 0; k < object.components_.size(); ++k) {
      Component& c = *object.components_[k];
      disableComponent(c);
      // Deactivating the object stops the behaviour's routines. Disabling just the component goes
      // through componentEnabledChanged(), which makes no such call.
      if (auto* b = dynamic_cast<Behaviour*>(&c)) scheduler_.stopRoutines(b);
    }
  }
}

void Scene::componentEnabledChanged(Component& c) {
  if (building_ || !c.object().activeInHierarchy()) return;
  if (c.enabled()) {
    wake(c);
    enableComponent(c);
  } else {
    disableComponent(c);
  }
}

// Entries are blanked during the loop and erased after it, so indexes hold while start() appends.
// With A and B queued and A's start enabling C, the list becomes null, B, C, and C is reached in
// this same pass.
void Scene::runPendingStarts() {
  // A start may enable further behaviours; they are started in the same pass.
  for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
    Behaviour* b = pendingStarts_[i];
    if (!b) continue;
    if (b->destroyPending_) {
      pendingStarts_[i] = nullptr;
      continue;
    }
    if (!b->isActiveAndEnabled()) continue;  // stays queued until it is enabled again
    pendingStarts_[i] = nullptr;
    // All bookkeeping is done before start() runs, so a start() that disables and re-enables its
    // own behaviour does not queue it again.
    b->startQueued_ = false;
    b->started_ = true;
    b->start();
  }
  std::erase_if(pendingStarts_, [](Behaviour* b) { return b == nullptr || b->destroyPending_; });
  for (Behaviour* b : pendingStarts_)
    if (!b->isActiveAndEnabled()) b->startQueued_ = true;
}

template <class Fn>
void Scene::eachBehaviour(Fn&& fn) {
  runPendingStarts();
  // Index access: behaviours added during the pass are appended and get their start first.
  const std::size_t count = behaviours_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Behaviour* b = behaviours_[i];
    // Tested right before each call, so a behaviour that an earlier one disabled or destroyed is
    // skipped. destroy() merely marks and queues, which keeps the pointer valid until endFrame().
    // A behaviour enabled for the first time during the pass has started_ false and waits for the
    // next pass.
    if (b->started_ && b->live_ && !b->destroyPending_) fn(*b);
  }
}

void Scene::fixedUpdate() { eachBehaviour([](Behaviour& b) { b.fixedUpdate(); }); }

void Scene::physicsStep(float dt) {
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->physicsStep(dt);
}

void Scene::update() { eachBehaviour([](Behaviour& b) { b.update(); }); }
void Scene::lateUpdate() { eachBehaviour([](Behaviour& b) { b.lateUpdate(); }); }
void Scene::gui() { eachBehaviour([](Behaviour& b) { b.onGUI(); }); }

// Unlike eachBehaviour(), this does not ask for started_, so a live behaviour can receive a
// trigger or collision before its start(). The size is read again on each turn because a handler
// may add components to the target.
template <class Fn>
void Scene::sendToLiveBehaviours(Object& target, Fn&& fn) {
  for (std::size_t i = 0; i < target.components_.size(); ++i)
    if (auto* b = dynamic_cast<Behaviour*>(target.components_[i].get()); b && b->live_ && !b->destroyPending_) fn(*b);
}

void Scene::sendTriggerEnter(Object& target, Collider& other) {
  sendToLiveBehaviours(target, [&](Behaviour& b) { b.onTriggerEnter(other); });
}

void Scene::sendTriggerExit(Object& target, Collider& other) {
  sendToLiveBehaviours(target, [&](Behaviour& b) { b.onTriggerExit(other); });
}

void Scene::sendCollisionEnter(Object& target, const Collision& collision) {
  sendToLiveBehaviours(target, [&](Behaviour& b) { b.onCollisionEnter(collision); });
}

void Scene::lateFrame() {
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->lateFrame();
}

void Scene::destroy(Object* object, float delay) {
  if (!object || object->isDestroyed()) return;
  if (delay > 0) {
    // The delayed call keeps the id, not the pointer, since the object may be gone by then; in
    // that case the search finds nothing and the call does nothing. A delay of zero or less marks
    // the object immediately.
    const unsigned id = object->id();
    scheduler_.schedule(nullptr, {}, delay, 0, [this, id] {
      for (auto& o : objects_)
        if (o->id() == id) return destroy(o.get());
    });
    return;
  }
  markDestroyed(*object);
  destroyQueue_.push_back(object);
}

void Scene::destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  // Runs before the mark is set, so onDisable() is called on a component that is not yet pending.
  // The memory stays until endFrame().
  disableComponent(*component);
  component->destroyPending_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(component)) scheduler_.forget(b);
  componentDestroyQueue_.push_back(component);
}

// Marks the whole subtree without freeing anything. Reaching a child that was already marked is
// harmless, because disableComponent() ignores components that are not live.
void Scene::markDestroyed(Object& object) {
  // Children first, so that a child's onDisable still sees its parent alive.
  for (Object* child : object.children_) markDestroyed(*child);
  object.destroyPending_ = true;
  for (auto& c : object.components_) {
    disableComponent(*c);
    c->destroyPending_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) scheduler_.forget(b);
  }
}

void Scene::destroyComponentNow(Component& c) {
  // A component that was never woken, such as one on an object that stayed inactive, gets no
  // onDestroy().
  if (c.awoken_) c.onDestroy();
  if (auto* b = dynamic_cast<Behaviour*>(&c)) std::erase(behaviours_, b);
  // For a component that is not a Behaviour the cast yields null, so this removes at most blank
  // entries.
  std::erase(pendingStarts_, static_cast<Behaviour*>(dynamic_cast<Behaviour*>(&c)));
}

void Scene::destroyNow(Object& object) {
  while (!object.children_.empty()) destroyNow(*object.children_.back());
  // The children are gone by now: each nested call takes its object out of the parent's list
  // below, which is also what ends the loop above.
  for (auto& c : object.components_) destroyComponentNow(*c);
  object.transform_.countWatchersAbove(object.parent_, -1);
  if (object.parent_) std::erase(object.parent_->children_, &object);
  object.parent_ = nullptr;
  // Copied out first because the erase frees the object, and the predicate must not read from it
  // afterwards. The caller's reference is dead once this returns.
  const unsigned id = object.id();
  std::erase_if(objects_, [id](const std::unique_ptr<Object>& o) { return o->id() == id; });
}

// Single components go before objects, because their queue holds raw pointers that freeing an
// owning object would leave dangling.
void Scene::endFrame() {
  // Components destroyed on their own (their objects live on).
  for (Component* c : componentDestroyQueue_) {
    Object& o = c->object();
    if (o.isDestroyed()) continue;  // goes with its object below
    destroyComponentNow(*c);
    std::erase_if(o.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  componentDestroyQueue_.clear();
  // Objects may be queued twice (an object and its parent); destroy each once, ancestors first.
  std::vector<unsigned> ids;
  for (Object* o : destroyQueue_) ids.push_back(o->id());
  // Emptied before the loop, so an object that an onDestroy() below queues is kept for the next
  // endFrame().
  destroyQueue_.clear();
  // With child 7 queued before its parent 3, 7 is freed and unlinked first, then 3 goes without
  // it. An id that already went with an ancestor is not found and is skipped.
  for (unsigned id : ids) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [id](const std::unique_ptr<Object>& o) { return o->id() == id; });
    if (it != objects_.end()) destroyNow(**it);
  }
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame();
}

void Scene::unload() {
  if (unloading_) return;
  // Not reset here, so a later call, the destructor's included, does nothing.
  unloading_ = true;
  scheduler_.clear();
  // Everything is disabled before the first onDestroy(), so each onDisable() still finds the other
  // objects in memory.
  for (auto& o : objects_)
    for (auto& c : o->components_) disableComponent(*c);
  for (auto& o : objects_)
    for (auto& c : o->components_)
      if (c->awoken_ && !c->destroyPending_) {
        c->destroyPending_ = true;
        c->onDestroy();
      }
  // These lists hold raw pointers into the objects, so they are emptied before the objects are
  // freed.
  behaviours_.clear();
  pendingStarts_.clear();
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  // Objects go before the systems that their components may still hold handles into.
  objects_.clear();
  systems_.clear();
}

// Returns the first match in creation order and passes over inactive objects; findAny() accepts
// those too.
Object* Scene::find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->isDestroyed() && o->activeInHierarchy() && o->name() == name) return o.get();
  return nullptr;
}

Object* Scene::findWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->isDestroyed() && o->activeInHierarchy() && o->tag() == tag) return o.get();
  return nullptr;
}

std::vector<Object*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (!o->isDestroyed() && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
  return out;
}

Object* Scene::findAny(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->isDestroyed() && o->name() == name) return o.get();
  return nullptr;
}

// Neither activity nor the enabled flag is checked, so the result may be a behaviour that has not
// been woken yet.
Behaviour* Scene::findBehaviourByType(std::string_view typeName) const {
  for (auto& o : objects_)
    if (!o->isDestroyed())
      for (auto& c : o->components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !c->destroyPending_ && b->typeName() == typeName) return b;
  return nullptr;
}

Object* Scene::copyTree(const Object& original, Object* parent) {
  Object* copy = createObject(original.name(), nullptr);
  copy->tag_ = original.tag_;
  copy->activeSelf_ = original.activeSelf_;
  copy->transform_.setLocalPosition(original.transform_.localPosition());
  copy->transform_.setLocalRotation(original.transform_.localRotation());
  copy->transform_.setLocalScale(original.transform_.localScale());
  if (parent) {
    copy->parent_ = parent;
    parent->children_.push_back(copy);
  }
  // Must be set before the children are copied, since they read it from their parent. If this copy
  // has activeSelf_ false, its whole subtree comes out inactive, whatever the children's own flags
  // say.
  copy->activeInHierarchy_ = copy->activeSelf_ && (!parent || parent->activeInHierarchy_);
  // Components attach once the whole tree exists, so that each one wakes with its children in place.
  for (Object* child : original.children_)
    if (!child->isDestroyed()) copyTree(*child, copy);
  return copy;
}

Object* Scene::instantiate(const Object& original, Object* parent) { return instantiateAt(original, parent, nullptr, nullptr); }

Object* Scene::instantiateAt(const Object& original, Object* parent, const Vec3* position, const Quat* rotation) {
  // Build the copy quietly: components wake only after all of them are attached and the copy is placed.
  const bool wasBuilding = building_;
  building_ = true;
  Object* copy = copyTree(original, parent);
  copy->setName(original.name() + "(Clone)");
  // Attach copies of the components, walking both trees in step.
  struct Walk {
    static void run(const Object& from, Object& to) {
      for (auto& c : from.components_) {
        if (c->destroyPending_) continue;
        if (auto made = c->clone()) {
          // Written directly and before attaching, so that no enable callback runs for a copy that
          // is still incomplete.
          made->enabled_ = c->enabled_;
          to.attach(std::move(made));
        } else {
          logWarning("Scene::instantiate(): " + std::string(c->typeName()) + " on " + from.name() + " cannot be copied");
        }
      }
      // k counts just the children that copyTree() copied. With children A, B and C where B is
      // destroyed, the copy holds two, and C pairs with index 1.
      std::size_t k = 0;
      for (Object* child : from.children_) {
        if (child->isDestroyed()) continue;
        run(*child, *to.children_[k++]);
      }
    }
  };
  Walk::run(original, *copy);
  // Placed before waking, so awake() and onEnable() already see the final position. A null pointer
  // keeps the transform copied from the original.
  if (position) copy->transform().setPosition(*position);
  if (rotation) copy->transform().setRotation(*rotation);
  building_ = wasBuilding;
  if (!building_) {
    struct Wake {
      static void run(Scene& s, Object& o) {
        // An inactive branch is left asleep as a whole; its components are woken when it is
        // activated.
        if (!o.activeInHierarchy()) return;
        s.activationChanged(o, true);
        for (Object* child : o.children_) run(s, *child);
      }
    };
    Wake::run(*this, *copy);
  }
  return copy;
}

Object* Scene::instantiate(const Object& original, const Vec3& position, const Quat& rotation, Object* parent) {
  return instantiateAt(original, parent, &position, &rotation);
}

}  // namespace eng
