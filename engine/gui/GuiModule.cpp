// GUI frame and drawing.
#include "engine/gui/GuiModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/image/Texture.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenOverlays.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/UiSkin.h"

namespace eng {

// Opens and closes the GUI frame with the application's screen size, and turns the recorded
// commands into quads, panels and text in the renderer's sprite batch. The overlay added by
// installGui() first runs the scene's GUI pass, which fills the command list, and then calls
// draw(), which paints the commands in call order. Each command carries its own colour and matrix,
// so drawing does not depend on the current GUI state.
void GuiModule::beginFrame() { Gui::beginFrame(engine().app().screenWidth(), engine().app().screenHeight()); }
void GuiModule::endFrame() { Gui::endFrame(); }

namespace {
/// Corner size of box backgrounds: a quarter of the skin panel's border.
constexpr float kBoxBorderUnit = 0.25f;

void drawCommand(SpriteBatch& batch, const GuiCommand& c, float fbHeight) {
  const Mat4 m = c.matrix;
  // Local space is GUI pixels with y turned up, so that the shared painter can lay out text.
  SpritePainter p(batch, [m, fbHeight](Vec2 local) {
    // Undoes the local flip before applying the matrix, which expects y down, then flips against
    // the framebuffer height because the batch has y up.
    const Vec4 g = m * Vec4(local.x, -local.y, 0, 1);
    return Vec2(g.x, fbHeight - g.y);
  });
  // The bottom edge becomes the minimum corner: y 10 with height 20 gives local y -30 to -10,
  // which an identity matrix puts at 690 to 710 in a framebuffer 720 high.
  const Rect local{c.rect.x, -(c.rect.y + c.rect.height), c.rect.width, c.rect.height};
  // The length of the first column is the horizontal scale, and a rotation leaves it unchanged.
  const float ppu = glm::length(Vec2(m[0]));
  // True only while the matrix has no rotation or skew, so that its axes line up with the pixel
  // grid.
  const bool snap = std::abs(m[0][1]) < 1e-5f && std::abs(m[1][0]) < 1e-5f;
  if (c.kind == GuiCommand::Kind::Texture) {
    const Texture& t = *c.texture;
    Rect r = local;
    Vec2 uvLo(0), uvHi(1);
    const float aspect = float(t.width()) / float(t.height());
    // An empty rectangle skips the fitting, which would otherwise divide by its height or by a
    // zero ratio.
    if (c.scaleMode != ScaleMode::StretchToFill && r.height > 0 && r.width > 0) {
      const float ra = r.width / r.height;
      if (c.scaleMode == ScaleMode::ScaleToFit) {
        // A square texture in a 200x100 rectangle has ra 2 against aspect 1, so it is drawn 100
        // wide and starts 50 further right.
        if (ra > aspect) r = {r.x + (r.width - r.height * aspect) * 0.5f, r.y, r.height * aspect, r.height};
        else r = {r.x, r.y + (r.height - r.width / aspect) * 0.5f, r.width, r.width / aspect};
      } else if (ra > aspect) {
        // The same square texture, when cropped, keeps half its height: v runs from 0.25 to 0.75
        // and the rectangle stays full.
        const float keep = aspect / ra;
        uvLo.y = (1 - keep) * 0.5f;
        uvHi.y = 1 - uvLo.y;
      } else {
        const float keep = ra / aspect;
        uvLo.x = (1 - keep) * 0.5f;
        uvHi.x = 1 - uvLo.x;
      }
    }
    p.quad(c.texture, r.min(), r.max(), uvLo, uvHi, c.color);
    return;
  }
  const GuiStyle& s = c.style;
  if (c.kind == GuiCommand::Kind::Box && s.background.a > 0)
    p.sprite(*UiSkin::get().panel(), local, s.background * c.color, kBoxBorderUnit);
  const float pad = std::max(s.padding, 0.0f);
  // Padding wider than half the rectangle gives a zero size instead of a negative one: width 4
  // with padding 3 becomes 0.
  const Rect inner{local.x + pad, local.y + pad, std::max(local.width - 2 * pad, 0.0f), std::max(local.height - 2 * pad, 0.0f)};
  TextDrawStyle ts;
  ts.fontSize = float(s.effectiveFontSize());
  ts.alignment = s.alignment;
  ts.bold = s.bold;
  ts.wrap = s.wordWrap;
  p.text(c.text, inner, ts, s.textColor * c.color, ppu, snap);
}
}  // namespace

void GuiModule::draw(Renderer& renderer) {
  const auto& commands = Gui::commands();
  if (commands.empty()) return;
  SpriteBatch& batch = renderer.sprites();
  batch.begin(renderer.framebufferSize());
  for (const GuiCommand& c : commands) drawCommand(batch, c, renderer.framebufferSize().y);
  batch.end();
}

void installGui(Engine& engine) {
  engine.module<GuiModule>();
  engine.module<ScreenOverlays>().add(
      200, "gui",
      [&engine](Renderer& r, Scene& s, bool replay) {
        // A replay draws the commands of the last frame without asking the behaviours again.
        if (!replay) {
          // The window may have changed size since the frame began (F11 waits for its new size).
          Gui::setScreenSize(engine.app().screenWidth(), engine.app().screenHeight());
          s.gui();
        }
        GuiModule::draw(r);
      },
      true);
}

}  // namespace eng
