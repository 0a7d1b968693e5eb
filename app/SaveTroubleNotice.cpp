#include "app/SaveTroubleNotice.h"

#include <algorithm>
#include <cstring>

#include "app/StatsOverlay.h"
#include "engine/core/Engine.h"
#include "engine/core/PreferencesStore.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenOverlays.h"
#include "engine/ui/SpritePainter.h"

namespace {
// Pixels of a 720-line screen, scaled with the screen's height like the UI canvases.
constexpr float kStripWidth = 560, kStripHeight = 26, kFontSize = 15, kReadoutHeight = 30;
}  // namespace

SaveTroubleNotice::SaveTroubleNotice(eng::Engine& engine) : EngineModule(engine) {
  // Above the F3 readout, which hangs from the other edge.
  engine.module<eng::ScreenOverlays>().add(1100, "save trouble", [this](eng::Renderer& r, eng::Scene&, bool) {
    if (!text().empty()) draw(r);
  });
}

std::string SaveTroubleNotice::textFor(eng::SaveTrouble trouble, int error) {
  switch (trouble) {
    case eng::SaveTrouble::None: return {};
    case eng::SaveTrouble::DiskFull: return "Progress cannot be saved: disk full";
    case eng::SaveTrouble::ReadOnly: return "Progress cannot be saved: data folder is read-only";
    case eng::SaveTrouble::Other: break;
  }
  return std::string("Progress cannot be saved: ") + std::strerror(error);
}

std::string SaveTroubleNotice::text() const {
  const eng::PreferencesStore& store = engine().store();
  return textFor(store.saveTrouble(), store.saveError());
}

void SaveTroubleNotice::draw(eng::Renderer& renderer) {
  const eng::Vec2 fb = renderer.framebufferSize();
  const float scale = fb.y / 720.0f;
  eng::SpriteBatch& batch = renderer.sprites();
  batch.begin(fb);
  eng::SpritePainter painter(batch, [](eng::Vec2 p) { return p; });
  const float w = std::min(kStripWidth * scale, fb.x), h = kStripHeight * scale;
  // Along the top edge, above every screen's titles; below the F3 readout while that is shown.
  const auto* readout = engine().findModule<StatsOverlay>();
  const float top = readout && readout->visible() ? kReadoutHeight * scale : 0;
  const eng::Vec2 lo((fb.x - w) * 0.5f, fb.y - top - h);
  painter.quad(nullptr, lo, lo + eng::Vec2(w, h), {0, 0}, {1, 1}, {0.55f, 0.05f, 0.05f, 0.9f});
  eng::TextDrawStyle style;
  style.fontSize = kFontSize;
  style.alignment = eng::TextAlign::MiddleCenter;
  painter.text(text(), eng::Rect{lo.x, lo.y, w, h}, style, {1, 1, 1, 1}, scale, true);
  batch.end();
}
