// A per-scene engine service (physics world, renderer lists, animation): made on first use, gone with the scene.
#pragma once

namespace eng {

class Scene;

class SceneSystem {
 public:
  explicit SceneSystem(Scene& scene) : scene_(scene) {}
  SceneSystem(const SceneSystem&) = delete;
  SceneSystem& operator=(const SceneSystem&) = delete;
  virtual ~SceneSystem() = default;

  /// After the behaviours' physics-step calls, once per physics step.
  virtual void physicsStep(float /*dt*/) {}
  /// After the late-frame calls, once per frame (animation, audio).
  virtual void lateFrame() {}
  /// At the end of the frame, after destroyed objects are gone.
  virtual void endFrame() {}

  Scene& scene() const { return scene_; }

 private:
  Scene& scene_;
};

}  // namespace eng
