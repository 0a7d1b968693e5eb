// The built-in 5x7 pixel font: always there, for when no font file can be read.
#pragma once

#include "engine/render/FontFace.h"

namespace eng {

/// Printable ASCII; lower case is drawn with the capitals, anything else as '?'. Scaled to the pixel size.
class BitmapFontFace : public FontFace {
 public:
  FaceMetrics metrics(int pixelSize) const override;
  bool hasGlyph(char32_t codepoint) const override;
  bool render(char32_t codepoint, int pixelSize, RasterGlyph& out) override;
  float kerning(char32_t, char32_t, int) const override { return 0; }
};

}  // namespace eng
