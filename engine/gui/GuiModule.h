// Runs the GUI frame: opens it before the behaviours run, draws what the GUI pass asked for after the
// UI canvases, and closes it at the end of the frame.
#pragma once

#include "engine/core/EngineModule.h"

namespace eng {

class Renderer;

class GuiModule : public EngineModule {
 public:
  using EngineModule::EngineModule;
  void beginFrame() override;
  void endFrame() override;

  /// Draws the frame's GUI commands on top of what is there.
  static void draw(Renderer& renderer);
};

/// Adds the GUI to an engine: the module and its overlay, which runs the scene's GUI pass.
void installGui(Engine& engine);

}  // namespace eng
