// Behaviour's by-name operations, routines and delayed calls.
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {

// Finds operations and routines by running the derived class's bind() with a Bindings that holds
// the wanted name; the matching entry is called, made into a routine or just noted. Routines and
// delayed calls go to the scene's scheduler with this behaviour as owner, and are stopped or
// cancelled by that owner.
bool Behaviour::invokeOperation(std::string_view name, std::optional<int> argument) {
  Bindings b(*this, name, Bindings::Want::Operation, argument);
  bind(b);
  if (!b.found())
    logError(std::string(typeName()) + ": no operation named \"" + std::string(name) + "\"");
  return b.found();
}

bool Behaviour::hasOperation(std::string_view name) {
  // Probe notes a match without calling it, and does not match routine names.
  Bindings b(*this, name, Bindings::Want::Probe, std::nullopt);
  bind(b);
  return b.found();
}

void Behaviour::startRoutine(Routine routine) {
  if (!object().activeInHierarchy() || isDestroyed()) {
    logWarning(std::string(typeName()) + ": a routine cannot start while " + object().name() + " is inactive");
    return;
  }
  scene().scheduler().startRoutine(this, std::move(routine));
}

bool Behaviour::startRoutine(std::string_view name) {
  if (!object().activeInHierarchy() || isDestroyed()) {
    logWarning(std::string(typeName()) + ": routine \"" + std::string(name) + "\" cannot start while " + object().name() +
               " is inactive");
    return false;
  }
  // Binding calls the function that makes the routine, so the active check has to come before it.
  Bindings b(*this, name, Bindings::Want::Routine, std::nullopt);
  bind(b);
  if (!b.found()) {
    logError(std::string(typeName()) + ": no routine named \"" + std::string(name) + "\"");
    return false;
  }
  // The name goes along so that stopRoutine() can find this routine later.
  scene().scheduler().startRoutine(this, b.takeRoutine(), std::string(name));
  return true;
}

void Behaviour::stopRoutine(std::string_view name) { scene().scheduler().stopRoutines(this, name, true); }
void Behaviour::stopAllRoutines() { scene().scheduler().stopRoutines(this); }

// A single call is a repeating one with period 0.
void Behaviour::invoke(std::string_view operation, float delay) { invokeRepeating(operation, delay, 0); }

void Behaviour::invokeRepeating(std::string_view operation, float firstDelay, float period) {
  if (!hasOperation(operation)) {
    logError(std::string(typeName()) + ": cannot invoke unknown operation \"" + std::string(operation) + "\"");
    return;
  }
  // The view may not outlive this call, so the lambda keeps its own string. It also holds a bare
  // this, so the call must not fire after this behaviour is freed.
  std::string name(operation);
  scene().scheduler().schedule(this, name, firstDelay, period, [this, name] { invokeOperation(name); });
}

void Behaviour::cancelInvoke(std::string_view operation) { scene().scheduler().cancelCalls(this, operation); }
void Behaviour::cancelInvoke() { scene().scheduler().cancelCalls(this); }
bool Behaviour::isInvoking(std::string_view operation) const { return scene().scheduler().hasCall(this, operation); }

}  // namespace eng
