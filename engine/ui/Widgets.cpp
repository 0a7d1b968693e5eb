// Copying, dumping and the value rules of the plain UI widgets.
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace eng {


std::unique_ptr<Component> RectTransform::clone() const {
  auto c = std::make_unique<RectTransform>();
  c->anchorMin = anchorMin;
  c->anchorMax = anchorMax;
  c->pivot = pivot;
  c->anchoredPosition = anchoredPosition;
  c->sizeDelta = sizeDelta;
  return c;
}

std::unique_ptr<Component> Canvas::clone() const {
  auto c = std::make_unique<Canvas>();
  c->referenceResolution = referenceResolution;
  c->sortingOrder = sortingOrder;
  return c;
}

std::unique_ptr<Component> Image::clone() const {
  auto c = std::make_unique<Image>();
  c->color = color;
  c->raycastTarget = raycastTarget;
  c->sprite = sprite;
  c->fillMethod = fillMethod;
  c->fillAmount_ = fillAmount_;
  c->preserveAspect = preserveAspect;
  return c;
}

void Image::dumpFields(JsonWriter& j) const { j.field("fillAmount", double(fillAmount_)); }

std::unique_ptr<Component> Text::clone() const {
  auto c = std::make_unique<Text>();
  c->color = color;
  c->raycastTarget = raycastTarget;
  c->text = text;
  c->fontSize = fontSize;
  c->alignment = alignment;
  c->bold = bold;
  return c;
}

void Text::dumpFields(JsonWriter& j) const { j.field("text", text); }

std::unique_ptr<Component> Button::clone() const {
  auto c = std::make_unique<Button>();
  c->interactable = interactable;
  c->normalColor = normalColor;
  c->pressedColor = pressedColor;
  c->disabledColor = disabledColor;
  c->actions_ = actions_;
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

std::unique_ptr<Component> Slider::clone() const {
  auto c = std::make_unique<Slider>();
  c->min_ = min_;
  c->max_ = max_;
  c->value_ = value_;
  c->whole_ = whole_;
  c->interactable = interactable;
  return c;
}

void Slider::dumpFields(JsonWriter& j) const {
  j.field("value", double(value_)).field("min", double(min_)).field("max", double(max_));
}

float Slider::constrain(float v) const {
  if (whole_) v = std::round(v);
  return v < min_ ? min_ : (v > max_ ? max_ : v);
}

void Slider::setRange(float min, float max) {
  min_ = min;
  max_ = max < min ? min : max;
  value_ = constrain(value_);
}

void Slider::setWholeNumbers(bool whole) {
  whole_ = whole;
  value_ = constrain(value_);
}

void Slider::setValue(float v) { value_ = constrain(v); }

}  // namespace eng
