// Button clicks: actions found again by object and type at click time, and the press-release rule.
#include "engine/ui/Button.h"

#include "engine/core/Behaviour.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {

std::unique_ptr<Component> Button::clone() const {
  auto c = std::make_unique<Button>();
  c->interactable = interactable;
  c->normalColor = normalColor;
  c->pressedColor = pressedColor;
  c->disabledColor = disabledColor;
  c->actions_ = actions_;
  c->pressedScale = pressedScale;
  return c;
}

void Button::dumpFields(JsonWriter& j) const { j.field("interactable", interactable); }

void Button::onClick(Behaviour& target, std::string operation, std::optional<int> argument) {
  actions_.push_back({target.object().id(), std::string(target.typeName()), std::move(operation), argument});
}

bool Button::click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  // Copy first: an action may load a scene or change this button's actions.
  const std::vector<ButtonAction> actions = actions_;
  Scene& s = scene();
  for (const ButtonAction& a : actions) {
    Behaviour* target = nullptr;
    for (auto& o : s.objects()) {
      if (o->id() != a.objectId || o->isDestroyed()) continue;
      for (auto& c : o->components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->isDestroyed() && b->typeName() == a.typeName) {
          target = b;
          break;
        }
      break;
    }
    if (!target) {
      logWarning("Button " + object().name() + ": the target of \"" + a.operation + "\" is gone");
      continue;
    }
    target->invokeOperation(a.operation, a.argument);
  }
  return true;
}

void Button::onPointerDown(const PointerEventData&) {
  if (interactable) pressed = true;
}

void Button::onPointerUp(const PointerEventData& e) {
  const bool wasPressed = pressed;
  pressed = false;
  // Released over this button (or something on it) after a press on it: a click.
  const Object* over = e.currentObject;
  const bool onThis = over && (over == &object() || over->isDescendantOf(object()));
  if (wasPressed && onThis) click();
}

Vec4 Button::stateColor() const {
  if (!interactable) return disabledColor;
  return pressed ? pressedColor : normalColor;
}

}  // namespace eng
