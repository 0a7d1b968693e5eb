// UI building blocks.
#include "scenes/UiKit.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

namespace ui {

namespace {
// Carries a Place over to the engine builder's own type, so the wrappers below share one way of
// positioning.
eng::UiPlace at(const Place& p) { return {p.anchor, p.position, p.size}; }
}  // namespace

eng::Object* canvas(eng::Scene& scene, std::string name, int sortingOrder) {
  // Narrower screens than the design's get its full width, taller, rather than a clipped middle.
  return eng::UiBuilder::canvas(scene, {.name = std::move(name), .sortingOrder = sortingOrder, .expand = true});
}

eng::Object* node(eng::Object* parent, std::string name, const Place& place) {
  return eng::UiBuilder::group(*parent, std::move(name), at(place));
}

eng::Object* fill(eng::Object* parent, std::string name) {
  return eng::UiBuilder::group(*parent, std::move(name), {.stretch = true});
}

// The builder's flag has the opposite sense, so rounded is negated on its way in. The image
// component is returned, and its object() leads back to the panel for adding children.
eng::Image* panel(eng::Object* parent, std::string name, const Place& place, eng::Vec4 color, bool rounded) {
  return eng::UiBuilder::panel(*parent, {.name = std::move(name), .place = at(place), .color = color, .plain = !rounded})
      ->get<eng::Image>();
}

eng::Text* label(eng::Object* parent, std::string name, std::string text, const Place& place, float fontSize,
                 eng::Vec4 color, bool bold) {
  return eng::UiBuilder::text(*parent, {.name = std::move(name), .text = std::move(text), .place = at(place),
                                        .fontSize = fontSize, .color = color, .bold = bold})
      ->get<eng::Text>();
}

eng::Image* icon(eng::Object* parent, std::string name, eng::Icon which, const Place& place, eng::Vec4 color) {
  return eng::UiBuilder::image(*parent, {.name = std::move(name), .icon = which, .place = at(place), .color = color})
      ->get<eng::Image>();
}

eng::Button* button(eng::Object* parent, eng::Behaviour& target, const ButtonDef& def) {
  eng::Object* o = eng::UiBuilder::button(*parent, {.name = def.name, .label = def.caption, .icon = def.icon,
                                                    .place = at(def.place), .color = def.color, .fontSize = def.fontSize,
                                                    .round = def.round});
  eng::Button* b = o->get<eng::Button>();
  // The operation is bound by its name as text, so renaming it on the target means changing the
  // ButtonDef too.
  b->onClick(target, def.operation, def.argument);
  return b;
}

// Display only: the player cannot drag it, so its value changes only from code, through the
// returned slider.
eng::Slider* bar(eng::Object* parent, std::string name, const Place& place, float maxValue, eng::Vec4 fillColor) {
  return eng::UiBuilder::slider(*parent, {.name = std::move(name), .place = at(place), .maxValue = maxValue,
                                          .interactable = false, .handle = false, .fillColor = fillColor})
      ->get<eng::Slider>();
}

// Every measure inside the badge follows from its height, so it scales as a whole. The label
// starts empty, for the caller to fill through the returned text.
eng::Text* cashBadge(eng::Object* parent, const std::string& labelName, const Place& place) {
  eng::Object* badge = &panel(parent, labelName + "Badge", place, {0.05f, 0.07f, 0.14f, 0.85f})->object();
  const float h = place.size.y;
  icon(badge, "Coin", eng::Icon::Coin, {{0, 0.5f}, {h * 0.55f, 0}, {h * 0.78f, h * 0.78f}}, color::White);
  // For a badge 200 by 60, the text box is 128 wide, shifted 27 right to clear the coin, with a
  // font size of 31.2. The badge must be wider than 1.2 times its height, or no width is left for
  // the text.
  eng::Text* t = label(badge, labelName, "", {{0.5f, 0.5f}, {h * 0.45f, 0}, {place.size.x - h * 1.2f, h}}, h * 0.52f,
                       color::Yellow);
  // Left alignment keeps the first digit beside the coin however long the amount grows.
  t->alignment = eng::TextAlign::MiddleLeft;
  return t;
}

}  // namespace ui
