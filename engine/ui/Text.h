// A UI text label.
#pragma once

#include <string>

#include "engine/render/TextAlign.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string_view typeName() const override { return "Text"; }
  std::unique_ptr<Component> clone() const override;
  void dumpFields(JsonWriter& j) const override;

  std::string text;
  float fontSize = 28;
  TextAlign alignment = TextAlign::MiddleCenter;
  bool bold = false;
  /// Break lines at spaces to fit the rectangle's width.
  bool wrap = true;
  float lineSpacing = 1;
  /// A drop shadow under the letters when its alpha is above 0; the offset is in canvas units.
  Vec4 shadowColor{0, 0, 0, 0};
  Vec2 shadowOffset{2, -2};
};

}  // namespace eng
