// UI drawing. Every item goes into the renderer's screen batch in drawing order; the skin's sprites and
// the glyph pages share a batch, so a typical screen costs one or two draw calls.
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/image/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenOverlays.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSkin.h"
#include "engine/ui/UiWorld.h"

namespace eng {

namespace {
// Turns the laid-out items of a scene's UiWorld into geometry in the renderer's sprite batch.
// UiRenderer::draw lays the UI out for the current screen size, then walks the items in order and
// hands each to drawImage or drawText by the type of its graphic. Both paint through painterFor,
// which carries local units through the item's draw matrix and its view to screen pixels. Items
// refer to their view by index, so both lists must come from the same layout.
Rect fitAspect(const Rect& r, const Sprite& s) {
  const float aspect = s.rect().width / s.rect().height;
  // Written as a negated test so that NaN, as from a 0 by 0 sprite, also returns the rectangle
  // unchanged. The height test guards the division below.
  if (!(aspect > 0) || !(r.height > 0)) return r;
  Rect out = r;
  // A square sprite in a 200 by 100 rectangle: 2 > 1, so the width becomes 100 and x moves right
  // by 50.
  if (r.width / r.height > aspect) {
    out.width = r.height * aspect;
    out.x = r.x + (r.width - out.width) * 0.5f;
  } else {
    out.height = r.width / aspect;
    out.y = r.y + (r.height - out.height) * 0.5f;
  }
  return out;
}

SpritePainter painterFor(SpriteBatch& batch, const UiWorld::Item& item, const CanvasView& view) {
  const Mat4 m = item.drawMatrix;
  // The matrix is captured by value but the view by reference, so the painter must not outlive the
  // view.
  return SpritePainter(batch, [m, &view](Vec2 local) { return projectToScreen(view, Vec3(m * Vec4(local, 0, 1))); });
}

void drawImage(SpriteBatch& batch, const UiWorld::Item& item, const CanvasView& view) {
  const Image& img = static_cast<const Image&>(*item.graphic);
  if (item.color.a <= 0) return;
  const Sprite& s = img.sprite ? *img.sprite : *UiSkin::get().white();
  SpritePainter p = painterFor(batch, item, view);
  Rect r = item.placement.rect;
  // Skipped without a sprite: the white patch is square and would shrink a plain-coloured
  // rectangle to a square.
  if (img.preserveAspect && img.sprite) r = fitAspect(r, s);
  switch (img.fillMethod) {
    case Image::FillMethod::Horizontal:
      p.linearFill(s, r, item.color, 0, img.fillOrigin == 1, img.fillAmount());
      return;
    case Image::FillMethod::Vertical:
      p.linearFill(s, r, item.color, 1, img.fillOrigin == 1, img.fillAmount());
      return;
    case Image::FillMethod::Radial360:
      p.radialFill(s, r, item.color, img.fillOrigin, img.fillClockwise, img.fillAmount());
      return;
    case Image::FillMethod::None:
      break;
  }
  // At 200 pixels per unit, as in the skin's frames, and a multiplier of 1 this is 0.5. The floor
  // keeps a zero multiplier from dividing by zero.
  const float borderUnit = 100.0f / s.pixelsPerUnit() / std::max(img.pixelsPerUnitMultiplier, 1e-3f);
  p.sprite(s, r, item.color, borderUnit);
}

void drawText(SpriteBatch& batch, const UiWorld::Item& item, const CanvasView& view) {
  const Text& text = static_cast<const Text&>(*item.graphic);
  if (text.text.empty() || item.color.a <= 0) return;
  const Rect& r = item.placement.rect;
  const Mat4& m = item.drawMatrix;
  const Vec2 origin = projectToScreen(view, Vec3(m * Vec4(r.center(), 0, 1)));
  // Measures how long one local unit to the right of the centre is on screen, so canvas scale and
  // a pressed button's squeeze are both included.
  const float ppu = glm::length(projectToScreen(view, Vec3(m * Vec4(r.center() + Vec2(1, 0), 0, 1))) - origin);
  TextDrawStyle style;
  style.fontSize = text.fontSize;
  style.alignment = text.alignment;
  style.bold = text.bold;
  style.wrap = text.wrap;
  style.lineSpacing = text.lineSpacing;
  style.shadowColor = text.shadowColor;
  style.shadowOffset = text.shadowOffset;
  // Unturned overlay text lands on whole pixels, which keeps the letters sharp.
  const bool snap = !view.camera && std::abs(m[0][1]) < 1e-5f && std::abs(m[1][0]) < 1e-5f;
  painterFor(batch, item, view).text(text.text, r, style, item.color, ppu, snap);
}
}  // namespace

void UiRenderer::draw(Renderer& renderer, Scene& scene) {
  UiWorld* ui = scene.findSystem<UiWorld>();
  if (!ui || ui->canvases().empty()) return;
  Engine& e = scene.engine();
  ui->layout(Vec2(float(e.app().screenWidth()), float(e.app().screenHeight())));
  SpriteBatch& batch = renderer.sprites();
  batch.begin(renderer.framebufferSize());
  for (const UiWorld::Item& item : ui->items()) {
    const CanvasView& view = ui->views()[std::size_t(item.view)];
    if (dynamic_cast<const Image*>(item.graphic)) drawImage(batch, item, view);
    else if (dynamic_cast<const Text*>(item.graphic)) drawText(batch, item, view);
  }
  batch.end();
}

void installUi(Engine& engine) {
  engine.module<EventSystem>();
  engine.module<ScreenOverlays>().add(100, "ui", [](Renderer& r, Scene& s, bool) { UiRenderer::draw(r, s); });
}

}  // namespace eng
