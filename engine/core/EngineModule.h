// A process-wide engine service (audio device, web client, window): lives as long as the engine.
#pragma once

namespace eng {

class Engine;
class Scene;

class EngineModule {
 public:
  explicit EngineModule(Engine& engine) : engine_(engine) {}
  EngineModule(const EngineModule&) = delete;
  EngineModule& operator=(const EngineModule&) = delete;
  virtual ~EngineModule() = default;

  /// After input is polled, before any behaviour runs.
  virtual void beginFrame() {}
  /// After the frame is drawn and the store flushed; its cost counts in the frame's statistics.
  virtual void endFrame() {}
  /// Once the frame's statistics are complete (profile().last() is this frame): for what reports them.
  virtual void frameMeasured() {}
  /// Just before a scene is unloaded.
  virtual void sceneUnloading(Scene&) {}

  Engine& engine() const { return engine_; }

 private:
  Engine& engine_;
};

}  // namespace eng
