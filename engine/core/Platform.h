// The seam between the engine loop and a window system: events in, a drawn frame out.
#pragma once

namespace eng {

class Engine;
class Scene;

class Platform {
 public:
  virtual ~Platform() = default;
  /// Feeds this frame's keyboard, pointer and window events into the engine.
  virtual void pollEvents(Engine& engine) = 0;
  /// Draws the scene, including its GUI pass, and shows it.
  virtual void renderFrame(Engine& engine, Scene& scene) = 0;
};

/// No window: nothing to poll, and the GUI pass still runs once a frame so GUI behaviours keep working.
class HeadlessPlatform : public Platform {
 public:
  void pollEvents(Engine&) override {}
  void renderFrame(Engine& engine, Scene& scene) override;
};

}  // namespace eng
