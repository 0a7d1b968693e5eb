// Base of everything that can be attached to a scene object: engine components and game behaviours alike.
#pragma once

#include <memory>
#include <string_view>

namespace eng {

class Object;
class Scene;
class Engine;
class Transform;
class JsonWriter;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  /// The class name used by scripts, dumps and the by-name registry.
  virtual std::string_view typeName() const = 0;

  Object& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  /// Enabling or disabling calls onEnable/onDisable when the object is active.
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyPending_; }

  /// A fresh copy of this component's settings for a copied object; nullptr when it cannot be copied.
  virtual std::unique_ptr<Component> clone() const { return nullptr; }
  /// Extra state for the scenario dump (UI text, fill amounts and the like).
  virtual void dumpFields(JsonWriter&) const {}

 protected:
  /// Called once, when the object is first active in the hierarchy.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  /// Called once, when the component or its object is destroyed, or with the scene; only after awake.
  virtual void onDestroy() {}

 private:
  friend class Object;
  friend class Scene;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;  // onEnable has run and onDisable has not
  bool destroyPending_ = false;
};

}  // namespace eng
