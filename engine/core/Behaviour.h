// A scripted component: the per-frame hooks, routines, delayed calls and the by-name operation table.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng {

class Collider;
struct Collision;
class Bindings;

class Behaviour : public Component {
 public:
  /// Calls a public operation by name; false (and a logged error) when there is none.
  bool invokeOperation(std::string_view name, std::optional<int> argument = std::nullopt);
  bool hasOperation(std::string_view name);

  /// Starts a routine owned by this behaviour. It runs at once up to its first wait.
  void startRoutine(Routine routine);
  /// Starts a routine by its registered name; false when there is none or the object is inactive.
  bool startRoutine(std::string_view name);
  /// Stops the routines started by name (routines started by value are stopped by stopAllRoutines).
  void stopRoutine(std::string_view name);
  void stopAllRoutines();

  /// Calls an operation by name after a delay in game seconds; keeps running while the object is inactive.
  void invoke(std::string_view operation, float delay);
  void invokeRepeating(std::string_view operation, float firstDelay, float period);
  void cancelInvoke(std::string_view operation);
  void cancelInvoke();
  bool isInvoking(std::string_view operation) const;

  bool started() const { return started_; }

 protected:
  friend class Scene;
  friend class Bindings;
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onGUI() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  /// Lists the operations and routines that buttons, scripts and delayed calls reach by name.
  virtual void bind(Bindings&) {}

 private:
  bool started_ = false;
  bool startQueued_ = false;
};

/// Passed to Behaviour::bind; matches one name lazily, so no table is built until a name is looked up.
class Bindings {
 public:
  enum class Want { Operation, Routine, Probe };
  Bindings(Behaviour& self, std::string_view name, Want want, std::optional<int> argument)
      : self_(self), name_(name), want_(want), argument_(argument) {}

  template <class T>
  Bindings& op(std::string_view name, void (T::*fn)()) {
    if (matches(name)) {
      if (want_ == Want::Operation) (static_cast<T&>(self_).*fn)();
    }
    return *this;
  }
  template <class T>
  Bindings& op(std::string_view name, void (T::*fn)(int)) {
    if (matches(name)) {
      if (want_ == Want::Operation) (static_cast<T&>(self_).*fn)(argument_.value_or(0));
    }
    return *this;
  }
  template <class T>
  Bindings& routine(std::string_view name, Routine (T::*fn)()) {
    if (want_ == Want::Routine && !found_ && name == name_) {
      found_ = true;
      routine_ = (static_cast<T&>(self_).*fn)();
    }
    return *this;
  }

  bool found() const { return found_; }
  Routine takeRoutine() { return std::move(routine_); }

 private:
  bool matches(std::string_view name) {
    if (found_ || want_ == Want::Routine || name != name_) return false;
    found_ = true;
    return true;
  }
  Behaviour& self_;
  std::string_view name_;
  Want want_;
  std::optional<int> argument_;
  bool found_ = false;
  Routine routine_;
};

}  // namespace eng
