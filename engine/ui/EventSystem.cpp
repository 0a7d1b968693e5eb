// Pointer routing.
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiWorld.h"

namespace eng {

namespace {
// Delivers the frame's pointer events to handlers in the UI tree. press() lays out the UI, finds
// the topmost object hit, climbs to the nearest object with an enabled handler and records both
// under the pointer's id in pointers_; drag() and release() then go to that recorded receiver,
// wherever the pointer is. Objects are remembered by id, not by address, and looked up again
// through liveObject() at each event, so one destroyed between events comes back as null. Layout
// has to run before each raycast, so that the hit test uses current rectangles.
Object* liveObject(Scene& scene, unsigned id) {
  for (auto& o : scene.objects())
    if (o->id() == id) return o->isDestroyed() ? nullptr : o.get();
  return nullptr;
}

// Disabled handlers don't count, so a press climbs past an object that has only those and can
// reach a parent.
bool hasHandler(const Object& o) {
  for (auto& c : o.components())
    if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

/// Calls fn on every enabled handler of the object; the list is taken first, since a handler may add
/// or remove components.
template <class Fn>
void eachHandler(Object& o, Fn&& fn) {
  std::vector<Component*> list;
  for (auto& c : o.components())
    if (dynamic_cast<PointerHandler*>(c.get())) list.push_back(c.get());
  for (Component* c : list)
    if (!c->isDestroyed() && c->isActiveAndEnabled()) fn(*dynamic_cast<PointerHandler*>(c));
}

Vec2 screenSize(Engine& e) { return {float(e.app().screenWidth()), float(e.app().screenHeight())}; }
}  // namespace

void EventSystem::beginFrame() {
  Scene* scene = engine().currentScene();
  if (!scene) return;
  // Copied: a handler may feed more input (a script) while this frame's events are delivered.
  const std::vector<PointerEvent> events = engine().input().pointerEvents();
  for (const PointerEvent& e : events) {
    switch (e.type) {
      case PointerEvent::Type::Down: press(*scene, e.id, e.position); break;
      case PointerEvent::Type::Move: drag(*scene, e.id, e.position); break;
      case PointerEvent::Type::Up: release(*scene, e.id, e.position); break;
    }
  }
}

Object* EventSystem::objectUnder(Vec2 screen) {
  Scene* scene = engine().currentScene();
  if (!scene) return nullptr;
  UiWorld& ui = scene->system<UiWorld>();
  ui.layout(screenSize(engine()));
  const UiWorld::Item* hit = ui.raycast(screen);
  return hit ? hit->object : nullptr;
}

void EventSystem::press(Scene& scene, int id, Vec2 position) {
  // A second press of a pointer that never let go ends the first one.
  if (pointers_.count(id)) release(scene, id, position);
  UiWorld& ui = scene.system<UiWorld>();
  ui.layout(screenSize(engine()));
  const UiWorld::Item* hit = ui.raycast(position);
  // A press that misses the UI leaves no entry, so isPointerOverUi() stays false and this
  // pointer's drags and release are ignored.
  if (!hit) return;
  Pointer p;
  p.pressPosition = p.lastPosition = position;
  p.camera = ui.views()[std::size_t(hit->view)].camera;
  p.pressedObject = hit->object->id();
  p.pressedName = hit->object->name();
  Object* receiver = hit->object;
  while (receiver && !hasHandler(*receiver)) receiver = receiver->parent();
  // Without a receiver the pointer is still recorded: a plain panel holds the press, and
  // isPointerOverUi() reports it, though no handler is called.
  if (receiver) {
    p.receiver = receiver->id();
    p.hasReceiver = true;
  }
  PointerEventData data;
  data.pointerId = id;
  data.position = data.pressPosition = position;
  data.pressEventCamera = p.camera;
  data.pointerPress = receiver;
  data.pressedObject = data.currentObject = hit->object;
  data.pressedObjectName = data.currentObjectName = p.pressedName;
  // Stored before the handlers run, so they already see the pointer as held, and a scene unload
  // during the call clears this entry too.
  pointers_[id] = p;
  if (receiver) eachHandler(*receiver, [&](PointerHandler& h) { h.onPointerDown(data); });
}

PointerEventData EventSystem::followUp(Scene& scene, int id, const Pointer& p, Object& receiver, Vec2 position) {
  PointerEventData data;
  data.pointerId = id;
  data.position = position;
  data.pressPosition = p.pressPosition;
  // Measured from the last recorded position: from (100, 50) to (112, 47) gives (12, -3). The
  // caller must therefore update lastPosition only after this call.
  data.delta = position - p.lastPosition;
  data.pressEventCamera = p.camera;
  data.pointerPress = &receiver;
  // Null if the pressed object has since been destroyed; its name, saved at the press, is still
  // given.
  data.pressedObject = liveObject(scene, p.pressedObject);
  data.pressedObjectName = p.pressedName;
  UiWorld& ui = scene.system<UiWorld>();
  ui.layout(screenSize(engine()));
  if (const UiWorld::Item* hit = ui.raycast(position)) {
    data.currentObject = hit->object;
    data.currentObjectName = hit->object->name();
  }
  return data;
}

void EventSystem::drag(Scene& scene, int id, Vec2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  Pointer& p = it->second;
  Object* receiver = p.hasReceiver ? liveObject(scene, p.receiver) : nullptr;
  if (!receiver || !receiver->activeInHierarchy()) {
    // Kept up to date while the receiver is inactive, so that its first drag after coming back
    // doesn't carry one big jump.
    p.lastPosition = position;
    return;
  }
  const PointerEventData data = followUp(scene, id, p, *receiver, position);
  // Written before the handlers run: one of them may end this pointer or clear the map, and p
  // would then refer to a removed entry.
  p.lastPosition = position;
  eachHandler(*receiver, [&](PointerHandler& h) { h.onDrag(data); });
}

void EventSystem::release(Scene& scene, int id, Vec2 position) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // Copied and erased first, so the pointer counts as up even when its receiver is gone, and
  // handlers already see it released.
  const Pointer p = it->second;
  pointers_.erase(it);
  Object* receiver = p.hasReceiver ? liveObject(scene, p.receiver) : nullptr;
  if (!receiver || !receiver->activeInHierarchy()) return;
  const PointerEventData data = followUp(scene, id, p, *receiver, position);
  eachHandler(*receiver, [&](PointerHandler& h) { h.onPointerUp(data); });
}

bool EventSystem::tap(Button& button) {
  if (!button.interactable || !button.isActiveAndEnabled()) return false;
  // Clears any press in progress, so a real pointer let go later on this button doesn't click it a
  // second time.
  button.pressed = false;
  return button.click();
}

}  // namespace eng
