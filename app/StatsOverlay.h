// The F3 readout: frame time and its parts, draw calls, triangles, memory and the last scene load, in a
// thin strip along the top edge of the screen, over everything else. Off until F3 is pressed.
#pragma once

#include <array>
#include <string>

#include "engine/core/EngineModule.h"

namespace eng {
class Renderer;
}

class StatsOverlay : public eng::EngineModule {
 public:
  explicit StatsOverlay(eng::Engine& engine);
  void beginFrame() override;
  void frameMeasured() override;
  bool visible() const { return visible_; }
  void setVisible(bool on);
  /// The two lines shown, as of the last refresh.
  const std::array<std::string, 2>& lines() const { return lines_; }

 private:
  void refresh();
  void draw(eng::Renderer& renderer);
  bool visible_ = false;
  bool wasMeasuringMemory_ = false;
  // Sums over the frames since the last refresh; the text changes four times a second to stay readable.
  int frames_ = 0;
  double frameMs_ = 0, worstMs_ = 0;
  std::array<double, 5> partMs_{};
  double sinceRefresh_ = 0;
  std::array<std::string, 2> lines_;
};
