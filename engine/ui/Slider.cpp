// Slider value rules, its fill and handle, and setting the value with a pointer.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/JsonWriter.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace eng {

// Keeps a value inside a range and turns it into anchor positions for two child objects, and turns
// pointer positions back into values. The range, whole-number and value setters all pass through
// constrain, so a change to one rule corrects the stored value at once. Pointer events go through
// setValueFromScreen, which converts the point to a 0..1 fraction and stores it. That changes only
// the value: the fill and the handle follow when updateVisuals next runs.
std::unique_ptr<Component> Slider::clone() const {
  auto c = std::make_unique<Slider>();
  // Each setting is copied by hand, so a field added to the class must be added here too or the
  // clone keeps its default.
  c->min_ = min_;
  c->max_ = max_;
  c->value_ = value_;
  c->whole_ = whole_;
  c->interactable = interactable;
  c->direction = direction;
  c->fillPath = fillPath;
  c->handlePath = handlePath;
  c->disabledColor = disabledColor;
  return c;
}

void Slider::dumpFields(JsonWriter& j) const {
  j.field("value", double(value_)).field("min", double(min_)).field("max", double(max_));
  j.field("interactable", interactable);
}

// Rounds before clamping, so the range has the last word: with whole numbers in 0..10, 3.6 gives 4
// and 12.2 gives 10.
float Slider::constrain(float v) const {
  if (whole_) v = std::round(v);
  return v < min_ ? min_ : (v > max_ ? max_ : v);
}

// A max below min collapses the range to min: (5, 2) becomes 5..5, where normalizedValue returns 0
// instead of dividing by zero.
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

namespace {
bool horizontal(Slider::Direction d) { return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft; }
bool reversed(Slider::Direction d) { return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom; }
}  // namespace

// Only the anchors along the slider's axis change, so the children keep their layout across it. At
// t = 0.25 the fill spans 0..0.25, or 0.75..1 when reversed.
void Slider::updateVisuals() {
  const float t = normalizedValue();
  const int axis = horizontal(direction) ? 0 : 1;
  if (Object* fill = fillPath.empty() ? nullptr : object().findChild(fillPath))
    if (RectTransform* r = fill->get<RectTransform>()) {
      r->anchorMin[axis] = reversed(direction) ? 1 - t : 0;
      r->anchorMax[axis] = reversed(direction) ? 1 : t;
      r->sizeDelta[axis] = 0;
      r->anchoredPosition[axis] = 0;
    }
  if (Object* handle = handlePath.empty() ? nullptr : object().findChild(handlePath))
    if (RectTransform* r = handle->get<RectTransform>()) {
      const float at = reversed(direction) ? 1 - t : t;
      r->anchorMin[axis] = r->anchorMax[axis] = at;
      r->anchoredPosition[axis] = 0;
    }
}

bool Slider::setValueFromScreen(Vec2 screen, const Camera* camera) {
  // The handle moves within its parent (the slide area); without a handle the fill's parent is the track.
  const Object* area = nullptr;
  if (Object* h = handlePath.empty() ? nullptr : object().findChild(handlePath)) area = h->parent();
  else if (Object* f = fillPath.empty() ? nullptr : object().findChild(fillPath)) area = f->parent();
  if (!area) area = &object();
  const RectTransform* rt = area->get<RectTransform>();
  if (!rt) rt = object().get<RectTransform>();
  if (!rt) return false;
  const auto local = screenPointToLocalPointInRectangle(*rt, screen, camera);
  if (!local) return false;
  const Rect r = rt->rect();
  const int axis = horizontal(direction) ? 0 : 1;
  const float span = r.size()[axis];
  // Written as a negated test so that a NaN width is refused along with zero and negative ones,
  // before the division.
  if (!(span > 0)) return false;
  // Both the point and the rectangle are measured from the pivot. On a 406-unit area with a
  // centred pivot, min is -203, so a point at 0 gives 0.5.
  float t = ((*local)[axis] - r.min()[axis]) / span;
  t = std::clamp(t, 0.0f, 1.0f);
  if (reversed(direction)) t = 1 - t;
  setNormalizedValue(t);
  return true;
}

void Slider::onPointerDown(const PointerEventData& e) {
  if (interactable) setValueFromScreen(e.position, e.pressEventCamera);
}

void Slider::onDrag(const PointerEventData& e) {
  if (interactable) setValueFromScreen(e.position, e.pressEventCamera);
}

}  // namespace eng
