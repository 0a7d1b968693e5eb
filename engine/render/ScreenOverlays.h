// The passes drawn over the 3D world each frame (UI canvases, the GUI pass), registered by the layers
// that own them and drawn in their order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"

namespace eng {

class Renderer;
class Scene;

class ScreenOverlays : public EngineModule {
 public:
  using EngineModule::EngineModule;
  /// replay: draw the last frame's content again without calling into behaviours (pictures taken
  /// after the last frame).
  using Draw = std::function<void(Renderer&, Scene&, bool replay)>;

  /// Lower orders draw first. An overlay that runs the GUI pass says so; when none does, the frame
  /// still calls the scene's GUI pass so that GUI behaviours keep running.
  void add(int order, std::string name, Draw draw, bool runsGuiPass = false);
  bool has(std::string_view name) const;
  void draw(Renderer& renderer, Scene& scene, bool replay);

 private:
  struct Entry {
    int order;
    std::string name;
    Draw draw;
    bool runsGuiPass;
  };
  std::vector<Entry> entries_;
};

}  // namespace eng
