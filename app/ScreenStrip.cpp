/*
 * Opens the renderer's sprite batch, paints the background, lets the caller's content paint over
 * it and closes the batch again.
 */
#include "app/ScreenStrip.h"

#include <algorithm>

#include "engine/render/Renderer.h"

void drawScreenStrip(eng::Renderer& renderer, const ScreenStrip& strip,
                     const std::function<void(eng::SpritePainter&, const eng::Rect&, float scale)>& content) {
  const eng::Vec2 fb = renderer.framebufferSize();
  const float scale = fb.y / 720.0f;
  eng::SpriteBatch& batch = renderer.sprites();
  batch.begin(fb);
  eng::SpritePainter painter(batch, [](eng::Vec2 p) { return p; });
  const float w = std::min(strip.width * scale, fb.x), h = strip.height * scale;
  // y runs upward: on a 1440-line screen the scale is 2, so a strip 26 high and 30 below the top
  // starts at 1440 - 60 - 52 = 1328.
  const eng::Vec2 lo((fb.x - w) * 0.5f, fb.y - strip.belowTop * scale - h);
  painter.quad(nullptr, lo, lo + eng::Vec2(w, h), {0, 0}, {1, 1}, strip.fill);
  content(painter, eng::Rect{lo.x, lo.y, w, h}, scale);
  batch.end();
}
