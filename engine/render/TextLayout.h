// Lays out UTF-8 text in a box: line breaks, optional word wrap, alignment, pixel-snapped glyph quads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"
#include "engine/render/TextAlign.h"

namespace eng {

struct TextLayoutStyle {
  int pixelSize = 14;
  TextAlign alignment = TextAlign::UpperLeft;
  bool wrap = false;
  float lineSpacing = 1;
};

struct PlacedGlyph {
  int page = 0;
  /// Corners in box pixels: origin at the box's top-left, y growing downward.
  Vec2 min{0}, max{0};
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

struct TextLayoutResult {
  std::vector<PlacedGlyph> glyphs;
  /// Width of the widest line and height of all lines.
  Vec2 size{0};
  int lines = 0;
};

/// Box size in pixels; a box width of 0 never wraps.
TextLayoutResult layoutText(Font& font, std::string_view utf8, const TextLayoutStyle& style, Vec2 box);
/// Invalid bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view text);

}  // namespace eng
