// A UI text label.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

enum class TextAlign { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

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
};

}  // namespace eng
