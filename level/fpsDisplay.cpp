// Frame-time readout.
#include "level/fpsDisplay.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/gui/Gui.h"
#include "packages/ads/AdOverlay.h"

std::string fpsDisplay::readout(float frameSeconds) {
  char text[64];
  // A frame time of 0 (the first frame of a fixed-step run) would read as infinite frames per second.
  const double fps = frameSeconds > 0 ? std::round(1.0 / double(frameSeconds)) : 0.0;
  std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", double(frameSeconds) * 1000.0, fps);
  return text;
}

void fpsDisplay::update() { deltaTime += (engine().time().deltaTime() - deltaTime) * kWeight; }

void fpsDisplay::onGUI() {
  // Not over a full-screen advert: the player is not playing then.
  if (ads::AdOverlay::fullScreenAdvertIn(scene())) return;
  const int w = eng::Gui::screenWidth(), h = eng::Gui::screenHeight();
  eng::GuiStyle style;
  style.alignment = eng::TextAlign::UpperLeft;
  style.fontSize = (2 * h) / 20;
  style.textColor = {1, 1, 1, 1};
  eng::Gui::label({0, 0, float(w), float((2 * h) / 100)}, readout(deltaTime), style);
}

void fpsDisplay::dumpFields(eng::JsonWriter& j) const { j.field("deltaTime", double(deltaTime)); }
