// A strip of text over everything, centred near the top edge of the screen (the F3 readout, the save
// notice): sizes are pixels of a 720-line screen, scaled with the screen's height like the UI canvases.
#pragma once

#include <functional>

#include "engine/core/Math.h"
#include "engine/ui/SpritePainter.h"

namespace eng {
class Renderer;
}

struct ScreenStrip {
  float width, height;
  /// How far below the top edge it hangs.
  float belowTop = 0;
  eng::Vec4 fill;
};

/// Draws the strip's background, then content with a painter in framebuffer pixels (y up), the strip's
/// rectangle and the scale.
void drawScreenStrip(eng::Renderer& renderer, const ScreenStrip& strip,
                     const std::function<void(eng::SpritePainter&, const eng::Rect&, float scale)>& content);
