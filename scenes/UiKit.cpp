// UI building blocks.
#include "scenes/UiKit.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ui {

eng::Object* canvas(eng::Scene& scene, std::string name, int sortingOrder) {
  eng::Object* o = scene.createObject(std::move(name));
  o->add<eng::RectTransform>()->stretch();
  o->add<eng::Canvas>()->sortingOrder = sortingOrder;
  return o;
}

eng::Object* node(eng::Scene& scene, eng::Object* parent, std::string name, const Place& place) {
  eng::Object* o = scene.createObject(std::move(name), parent);
  o->add<eng::RectTransform>()->place(place.anchor, place.position, place.size);
  return o;
}

eng::Object* fill(eng::Scene& scene, eng::Object* parent, std::string name) {
  eng::Object* o = scene.createObject(std::move(name), parent);
  o->add<eng::RectTransform>()->stretch();
  return o;
}

eng::Image* panel(eng::Scene& scene, eng::Object* parent, std::string name, const Place& place, eng::Vec4 color,
                  bool rounded) {
  (void)rounded;
  eng::Image* image = node(scene, parent, std::move(name), place)->add<eng::Image>();
  image->color = color;
  return image;
}

eng::Text* label(eng::Scene& scene, eng::Object* parent, std::string name, std::string text, const Place& place,
                 float fontSize, eng::Vec4 color, bool bold) {
  eng::Text* t = node(scene, parent, std::move(name), place)->add<eng::Text>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->color = color;
  t->bold = bold;
  return t;
}

eng::Button* button(eng::Scene& scene, eng::Object* parent, eng::Behaviour& target, const ButtonDef& def) {
  eng::Image* face = panel(scene, parent, def.name, def.place, def.color);
  eng::Object* o = &face->object();
  eng::Button* b = o->add<eng::Button>();
  b->onClick(target, def.operation, def.argument);
  if (!def.caption.empty()) {
    eng::Object* caption = scene.createObject("Label", o);
    caption->add<eng::RectTransform>()->stretch();
    eng::Text* t = caption->add<eng::Text>();
    t->text = def.caption;
    t->fontSize = def.fontSize;
    t->bold = true;
  }
  return b;
}

eng::Text* cashBadge(eng::Scene& scene, eng::Object* parent, const std::string& labelName, const Place& place) {
  eng::Image* badge = panel(scene, parent, labelName + "Badge", place, color::Shade);
  eng::Object* b = &badge->object();
  const float h = place.size.y;
  panel(scene, b, "Coin", {{0, 0.5f}, {h * 0.55f, 0}, {h * 0.8f, h * 0.8f}}, color::Yellow);
  eng::Text* t = label(scene, b, labelName, "", {{0.5f, 0.5f}, {h * 0.4f, 0}, {place.size.x - h, h}}, h * 0.6f);
  t->alignment = eng::TextAlign::MiddleLeft;
  return t;
}

}  // namespace ui
