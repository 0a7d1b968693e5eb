#include "app/SaveTroubleNotice.h"

#include <algorithm>
#include <cstring>

#include "app/ScreenStrip.h"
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
  // Along the top edge, above every screen's titles; below the F3 readout while that is shown.
  const auto* readout = engine().findModule<StatsOverlay>();
  const float below = readout && readout->visible() ? kReadoutHeight : 0;
  drawScreenStrip(renderer, {kStripWidth, kStripHeight, below, {0.55f, 0.05f, 0.05f, 0.9f}},
                  [&](eng::SpritePainter& painter, const eng::Rect& strip, float scale) {
                    eng::TextDrawStyle style;
                    style.fontSize = kFontSize;
                    style.alignment = eng::TextAlign::MiddleCenter;
                    painter.text(text(), strip, style, {1, 1, 1, 1}, scale, true);
                  });
}
