// A loaded scene: owns its objects, dispatches the lifecycle calls, runs routines and per-scene systems.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Scheduler.h"
#include "engine/core/SceneSystem.h"

namespace eng {

class Behaviour;
class Engine;
class Collider;
struct Collision;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Engine& engine() const { return engine_; }
  Scheduler& scheduler() { return scheduler_; }

  Object* createObject(std::string name, Object* parent = nullptr);
  /// Copies an object with its subtree and components; the copy is named "<name>(Clone)".
  Object* instantiate(const Object& original, Object* parent = nullptr);
  Object* instantiate(const Object& original, const Vec3& position, const Quat& rotation, Object* parent = nullptr);
  /// Destroys at the end of the frame, or after a delay in game seconds.
  void destroy(Object* object, float delay = 0);
  void destroy(Component* component);

  /// Active objects only, in creation order.
  Object* find(std::string_view name) const;
  Object* findWithTag(std::string_view tag) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  /// Any live object, active or not: the first with this name in creation order.
  Object* findAny(std::string_view name) const;
  /// The first live, active and enabled component of a type.
  template <class T>
  T* findFirst() const {
    for (auto& o : objects_)
      if (!o->isDestroyed() && o->activeInHierarchy())
        for (auto& c : o->components())
          if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled()) return t;
    return nullptr;
  }
  /// The first live behaviour whose type name matches, active or not.
  Behaviour* findBehaviourByType(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }

  /// The scene's system of type T, made on first use.
  template <class T>
  T& system() {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return *t;
    systems_.push_back(std::make_unique<T>(*this));
    return static_cast<T&>(*systems_.back());
  }
  template <class T>
  T* findSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // The frame phases, called by the engine loop in this order.
  void finishBuild();
  void runPendingStarts();
  void fixedUpdate();
  void physicsStep(float dt);
  void update();
  void runScheduler() { scheduler_.tick(); }
  void lateUpdate();
  void lateFrame();
  void gui();
  void endFrame();
  /// Destroys every object, as a scene unload does.
  void unload();

  bool building() const { return building_; }
  std::size_t behaviourCount() const { return behaviours_.size(); }

  /// Physics events, delivered to the live behaviours of target in component order.
  void sendTriggerEnter(Object& target, Collider& other);
  void sendTriggerExit(Object& target, Collider& other);
  void sendCollisionEnter(Object& target, const Collision& collision);

  // Called by objects and components.
  void componentAttached(Object& object, Component& component);
  void activationChanged(Object& object, bool nowActive);
  void componentEnabledChanged(Component& component);

 private:
  friend class Object;
  void wake(Component& c);
  void enableComponent(Component& c);
  void disableComponent(Component& c);
  void queueStart(Component& c);
  void markDestroyed(Object& object);
  void destroyNow(Object& object);
  void destroyComponentNow(Component& component);
  Object* copyTree(const Object& original, Object* parent);
  Object* instantiateAt(const Object& original, Object* parent, const Vec3* position, const Quat* rotation);
  template <class Fn>
  void eachBehaviour(Fn&& fn);
  template <class Fn>
  void sendToLiveBehaviours(Object& target, Fn&& fn);

  Engine& engine_;
  std::string name_;
  int buildIndex_;
  bool building_ = true;
  bool unloading_ = false;
  unsigned nextId_ = 0;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Behaviour*> behaviours_;
  std::vector<Behaviour*> pendingStarts_;
  std::vector<Object*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  Scheduler scheduler_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
};

}  // namespace eng
