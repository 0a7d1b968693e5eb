// Where a font's glyph shapes come from: a font file (FreeType) or the built-in bitmap font.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

struct FaceMetrics {
  float ascent = 0, descent = 0, lineGap = 0;
};

/// One glyph's coverage bitmap, top row first, one byte a pixel.
struct RasterGlyph {
  /// From the pen position on the baseline to the bitmap's top-left corner (y grows downward).
  int left = 0, top = 0;
  int width = 0, height = 0;
  float advance = 0;
  std::vector<std::uint8_t> pixels;
};

class FontFace {
 public:
  virtual ~FontFace() = default;
  /// Sizes are em sizes in pixels.
  virtual FaceMetrics metrics(int pixelSize) const = 0;
  virtual bool hasGlyph(char32_t codepoint) const = 0;
  /// False when the glyph is missing or its data cannot be drawn.
  virtual bool render(char32_t codepoint, int pixelSize, RasterGlyph& out) = 0;
  virtual float kerning(char32_t left, char32_t right, int pixelSize) const = 0;
};

}  // namespace eng
