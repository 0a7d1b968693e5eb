// How an immediate-mode GUI label or box looks: font size, alignment, text colour and background.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/TextAlign.h"

namespace eng {

struct GuiStyle {
  /// Pixels; 0 means the default size.
  int fontSize = 0;
  TextAlign alignment = TextAlign::UpperLeft;
  Vec4 textColor{1, 1, 1, 1};
  bool bold = false;
  bool wordWrap = false;
  /// Drawn as a rounded panel behind the text when its alpha is above 0.
  Vec4 background{0, 0, 0, 0};
  /// Space between the rectangle's edges and the text, in pixels.
  float padding = 0;

  static constexpr int kDefaultFontSize = 14;
  /// The default label style: white, upper-left, no background.
  static GuiStyle label() { return {}; }
  /// The default box style: a dark translucent panel with its text centred at the top.
  static GuiStyle box() {
    GuiStyle s;
    s.alignment = TextAlign::UpperCenter;
    s.background = {0.08f, 0.1f, 0.14f, 0.72f};
    s.padding = 3;
    return s;
  }
  int effectiveFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }
};

}  // namespace eng
