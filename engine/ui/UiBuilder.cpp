// Widget construction. Sizes and colours here are the game's default look.
#include "engine/ui/UiBuilder.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {
// Builds UI objects from definition structs: canvas starts a tree in the scene, and the other
// widget calls add an object under a parent, lay it out through place, attach its components and
// return it so that more can go below. Larger widgets reuse the smaller calls: a button makes its
// icon and label through image and text, and a slider nests groups under the paths its Slider
// component looks up.
Object* child(Object& parent, std::string name) { return parent.scene().createObject(std::move(name), &parent); }

Image* frame(Object& o, const std::shared_ptr<Sprite>& sprite, const Vec4& color, bool raycast) {
  Image* img = o.add<Image>();
  img->sprite = sprite;
  img->color = color;
  img->raycastTarget = raycast;
  return img;
}
}  // namespace

void UiBuilder::place(Object& o, const UiPlace& p) {
  RectTransform* rt = o.get<RectTransform>();
  // An existing RectTransform is reused, so an object can be placed again.
  if (!rt) rt = o.add<RectTransform>();
  rt->pivot = p.pivot;
  if (p.stretch) {
    rt->stretch();
    // Set after stretch(), which zeroes both fields. An inset of 5 gives -10: a parent 200 wide
    // leaves 190, with 5 free on each side when the pivot is centred.
    rt->sizeDelta = Vec2(-2 * p.inset);
    rt->anchoredPosition = p.position;
  } else {
    rt->place(p.anchor, p.position, p.size);
  }
}

Object* UiBuilder::canvas(Scene& scene, const CanvasDef& def) {
  Object* o = scene.createObject(def.name);
  Canvas* c = o->add<Canvas>();
  c->referenceResolution = def.referenceResolution;
  c->sortingOrder = def.sortingOrder;
  c->matchWidthOrHeight = def.matchWidthOrHeight;
  c->expand = def.expand;
  o->add<RectTransform>()->stretch();
  return o;
}

Object* UiBuilder::group(Object& parent, std::string name, const UiPlace& p) {
  Object* o = child(parent, std::move(name));
  place(*o, p);
  return o;
}

Object* UiBuilder::panel(Object& parent, const PanelDef& def) {
  Object* o = group(parent, def.name, def.place);
  const UiSkin& skin = UiSkin::get();
  frame(*o, def.plain ? nullptr : skin.panel(), def.color, def.blocksPresses);
  return o;
}

Object* UiBuilder::text(Object& parent, const TextDef& def) {
  Object* o = group(parent, def.name, def.place);
  Text* t = o->add<Text>();
  t->text = def.text;
  t->fontSize = def.fontSize;
  t->color = def.color;
  t->alignment = def.alignment;
  t->bold = def.bold;
  if (def.shadow) {
    t->shadowColor = {0, 0, 0, 0.45f};
    // Downwards by 6% of the font size but at least 1 unit: size 50 gives 3, size 14 would give
    // 0.84 and gets 1.
    t->shadowOffset = {0, -std::max(1.0f, def.fontSize * 0.06f)};
  }
  return o;
}

Object* UiBuilder::image(Object& parent, const ImageDef& def) {
  Object* o = group(parent, def.name, def.place);
  std::shared_ptr<Sprite> sprite = def.sprite;
  // A sprite given in the definition wins over an icon; with neither, the image is a plain colour.
  if (!sprite && def.icon) sprite = UiSkin::get().icon(*def.icon);
  Image* img = frame(*o, sprite, def.color, def.raycastTarget);
  img->preserveAspect = def.preserveAspect;
  img->fillMethod = def.fillMethod;
  img->setFillAmount(def.fillAmount);
  return o;
}

Object* UiBuilder::button(Object& parent, const ButtonDef& def) {
  Object* o = group(parent, def.name, def.place);
  const UiSkin& skin = UiSkin::get();
  frame(*o, def.round ? skin.roundButton() : skin.button(), def.color, true);
  Button* b = o->add<Button>();
  b->interactable = def.interactable;
  // Icon and label are measured from the size in the definition, not from the laid-out rectangle.
  const Vec2 size = def.place.size;
  // The face of the frame sits a little above the rectangle's centre (the lip is below it).
  const float lift = size.y * 0.03f;
  const bool hasLabel = !def.label.empty();
  if (def.icon) {
    const float side = size.y * (hasLabel ? 0.5f : 0.56f);
    ImageDef icon;
    icon.name = "Icon";
    icon.icon = def.icon;
    icon.color = def.textColor;
    icon.place = hasLabel ? UiPlace{{0, 0.5f}, {size.y * 0.5f + side * 0.2f, lift}, {side, side}}
                          : UiPlace{{0.5f, 0.5f}, {0, lift}, {side, side}};
    image(*o, icon);
  }
  if (hasLabel) {
    TextDef label;
    label.name = "Text";
    label.text = def.label;
    label.fontSize = def.fontSize;
    label.color = def.textColor;
    // Makes room for the icon. On a 200x60 button with centred pivots the icon spans 21 to 51 and
    // the label 54 to 191; without an icon the label is centred, 9 from either side.
    const float left = def.icon ? size.y * 0.75f : 0;
    label.place = {{0.5f, 0.5f}, {left * 0.5f, lift}, {size.x - left - size.y * 0.3f, size.y}};
    text(*o, label);
  }
  return o;
}

Object* UiBuilder::slider(Object& parent, const SliderDef& def) {
  Object* o = group(parent, def.name, def.place);
  const UiSkin& skin = UiSkin::get();
  const float h = def.place.size.y;
  Object* bg = group(*o, "Background", {.stretch = true});
  frame(*bg, skin.track(), def.trackColor, true);
  Object* area = group(*o, "Fill Area", {.stretch = true, .inset = std::max(2.0f, h * 0.12f)});
  Object* fill = group(*area, "Fill", {.stretch = true});
  frame(*fill, skin.fill(), def.fillColor, true);
  Slider* s = o->add<Slider>();
  // Range and rounding come before the value, because setValue applies both: under the default
  // range of 0 to 1, a value of 5 would be cut to 1.
  s->setRange(def.minValue, def.maxValue);
  s->setWholeNumbers(def.wholeNumbers);
  s->setValue(def.value);
  s->interactable = def.interactable;
  if (def.handle) {
    Object* slide = group(*o, "Handle Slide Area", {.stretch = true});
    // Narrower by the slider's height, so the handle's centre stops half a height from each end: a
    // 300x40 slider gives it 260 to travel.
    slide->get<RectTransform>()->sizeDelta = {-h, 0};
    Object* handle = group(*slide, "Handle", {{0, 0.5f}, {0, 0}, {h * 1.5f, h * 1.5f}});
    frame(*handle, skin.knob(), def.handleColor, true);
  } else {
    // No handle object was made, so there is no path to look up.
    s->handlePath.clear();
  }
  // Needs the fill, the handle and the value in place, so it comes last.
  s->updateVisuals();
  return o;
}

}  // namespace eng
