// Draws a scene's UI canvases as one overlay: images (simple, nine-slice, filled) and texts.
#pragma once

namespace eng {

class Renderer;
class Scene;
class Engine;

class UiRenderer {
 public:
  static void draw(Renderer& renderer, Scene& scene);
};

/// Adds the UI to an engine: the event system and the canvases' overlay (drawn after the 3D world,
/// before the GUI pass).
void installUi(Engine& engine);

}  // namespace eng
