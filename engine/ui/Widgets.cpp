// Copying and dumping of the UI widgets without behaviour of their own: rect transforms, canvases,
// images and texts.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiWorld.h"

namespace eng {

// Copies, measures and reports the plain UI components. Each clone builds a fresh component and
// carries over only the fields assigned by hand, so a field added to a class keeps its default in
// copies until it is listed here too. A Canvas joins its scene's UiWorld while enabled, and
// RectTransform::rect asks the layout code for its answer.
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
  c->matchWidthOrHeight = matchWidthOrHeight;
  c->expand = expand;
  c->renderMode = renderMode;
  c->worldCamera = worldCamera;
  c->planeDistance = planeDistance;
  return c;
}

float Canvas::scaleFactor(Vec2 screen) const {
  // A size of zero or less gives a scale of 1, which keeps the divisions and logarithms below
  // finite.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  // The smaller ratio wins: 1920x720 over a 1280x720 reference gives min(1.5, 1) = 1, so the full
  // height still fits.
  if (expand) return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
  // A blend in log space, so that halfway between width and height is fair to both.
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // With m = 0 the width ratio decides, with m = 1 the height ratio. Ratios of 2 and 0.5 at m =
  // 0.5 give 1, where a plain average would give 1.25.
  return std::exp(std::lerp(std::log(screen.x / referenceResolution.x), std::log(screen.y / referenceResolution.y), m));
}

// UiWorld holds plain pointers to canvases, so each add needs the matching remove in onDisable.
void Canvas::onEnable() { scene().system<UiWorld>().add(*this); }
void Canvas::onDisable() { scene().system<UiWorld>().remove(*this); }

// Lays out the chain of parents anew on each call, for the current screen size, instead of reading
// UiWorld's last layout.
Rect RectTransform::rect() const {
  Engine& e = engine();
  const auto p = placementOf(object(), Vec2(float(e.app().screenWidth()), float(e.app().screenHeight())));
  if (p) return p->rect;
  // Not under a canvas: the size as set, around the pivot.
  return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
}

std::unique_ptr<Component> Image::clone() const {
  auto c = std::make_unique<Image>();
  c->color = color;
  c->raycastTarget = raycastTarget;
  c->sprite = sprite;
  c->fillMethod = fillMethod;
  c->fillAmount_ = fillAmount_;
  c->preserveAspect = preserveAspect;
  c->fillOrigin = fillOrigin;
  c->fillClockwise = fillClockwise;
  c->pixelsPerUnitMultiplier = pixelsPerUnitMultiplier;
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
  c->wrap = wrap;
  c->lineSpacing = lineSpacing;
  c->shadowColor = shadowColor;
  c->shadowOffset = shadowOffset;
  return c;
}

void Text::dumpFields(JsonWriter& j) const { j.field("text", text); }

}  // namespace eng
