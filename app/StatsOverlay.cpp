// Drawn last, after the GUI pass, so nothing covers it; it takes no input.
#include "app/StatsOverlay.h"

#include <algorithm>
#include <cstdio>

#include "app/ScreenStrip.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenOverlays.h"
#include "engine/ui/SpritePainter.h"

namespace {
// Layout units are pixels of a 720-line screen, scaled with the screen's height like the UI canvases.
constexpr float kStripWidth = 640, kStripHeight = 30, kFontSize = 12;
constexpr double kRefreshSeconds = 0.25;
}  // namespace

StatsOverlay::StatsOverlay(eng::Engine& engine) : EngineModule(engine) {
  // The callback keeps a bare pointer to this overlay, so the overlay must outlive any drawing
  // that calls it. It stays registered while hidden and then draws nothing.
  engine.module<eng::ScreenOverlays>().add(1000, "stats", [this](eng::Renderer& r, eng::Scene&, bool) {
    if (visible_) draw(r);
  });
}

void StatsOverlay::setVisible(bool on) {
  // Without this return, a second call with true would store the measuring flag this class had
  // itself switched on, and hiding the strip would then leave memory measuring on.
  if (on == visible_) return;
  visible_ = on;
  eng::FrameProfile& profile = engine().profile();
  // Memory is read each frame only while someone looks at it.
  if (on) {
    wasMeasuringMemory_ = profile.measuresMemory();
    profile.setMeasureMemory(true);
    frames_ = 0;
    sinceRefresh_ = kRefreshSeconds;  // fill the lines at the first frame
  } else {
    // Restores what was found when the strip was shown, so measuring that was already on for
    // another reason continues.
    profile.setMeasureMemory(wasMeasuringMemory_);
  }
}

void StatsOverlay::beginFrame() {
  if (engine().input().getKeyDown(eng::Key::F3)) setVisible(!visible_);
}

void StatsOverlay::frameMeasured() {
  if (!visible_) return;
  const eng::FrameSample& f = engine().profile().last();
  ++frames_;
  frameMs_ += f.frameMs;
  // The worst time is kept beside the average because one slow frame hardly moves the latter:
  // fourteen frames of 16 ms and one of 40 ms average 17.6.
  worstMs_ = std::max(worstMs_, f.frameMs);
  for (std::size_t p = 0; p < partMs_.size(); ++p) partMs_[p] += f.partMs[p];
  // Unscaled time keeps the refresh pace independent of the game's time scale.
  sinceRefresh_ += engine().time().unscaledDeltaTime();
  if (sinceRefresh_ >= kRefreshSeconds) refresh();
}

void StatsOverlay::refresh() {
  const eng::FrameProfile& profile = engine().profile();
  const eng::FrameSample& f = profile.last();
  const double n = std::max(frames_, 1);
  char text[256];
  // The labels rely on the order of partMs: physics, behaviours, render, gpu wait, ui. These are
  // averages over the interval, while the second line shows the last frame alone.
  std::snprintf(text, sizeof text,
                "frame %.2f ms (worst %.2f)  physics %.2f  behaviours %.2f  render %.2f  gpu wait %.2f  ui %.2f", frameMs_ / n,
                worstMs_, partMs_[0] / n, partMs_[1] / n, partMs_[2] / n, partMs_[3] / n, partMs_[4] / n);
  lines_[0] = text;
  // A long scene name is cut at 255 characters instead of overrunning the buffer.
  std::snprintf(text, sizeof text, "%d draw calls  %ld triangles  %.1f MB  %d physics steps  last load: %s %.1f ms",
                f.drawCalls, f.triangles, f.residentMb, f.physicsSteps, profile.lastLoadScene().c_str(), profile.lastLoadMs());
  lines_[1] = text;
  frames_ = 0;
  frameMs_ = worstMs_ = 0;
  partMs_.fill(0);
  // The overshoot is dropped, not carried over: with frames of 0.1 s a refresh comes every third
  // frame, at 0.3 s.
  sinceRefresh_ = 0;
}

void StatsOverlay::draw(eng::Renderer& renderer) {
  // The strip hangs from the top edge, centred.
  drawScreenStrip(renderer, {kStripWidth, kStripHeight, 0, {0, 0, 0, 0.6f}},
                  [&](eng::SpritePainter& painter, const eng::Rect& strip, float scale) {
                    eng::TextDrawStyle style;
                    style.fontSize = kFontSize;
                    const float line = strip.height * 0.5f;
                    for (std::size_t i = 0; i < lines_.size(); ++i) {
                      const eng::Rect r{strip.x + 6 * scale, strip.y + strip.height - line * float(i + 1),
                                        strip.width - 12 * scale, line};
                      painter.text(lines_[i], r, style, {1, 1, 0.85f, 1}, scale, true);
                    }
                  });
}
