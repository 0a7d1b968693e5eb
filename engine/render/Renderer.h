// One frame's drawing on the current GL context: the 3D scene, screen-space batches, read-back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GpuResources.h"
#include "engine/render/ProgramWarmUp.h"
#include "engine/render/RenderPrograms.h"
#include "engine/render/ScaledSceneTarget.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteBatch.h"

namespace eng {

class Scene;

class Renderer {
 public:
  /// Needs a current context; nullptr when a shader does not build (the compiler's message goes into
  /// error when one is given, else into the log).
  static std::unique_ptr<Renderer> create(bool gles, std::string* error = nullptr);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Starts a frame: resets the frame's figures; the whole framebuffer is cleared before anything is drawn.
  void beginFrame(Vec2 framebufferSize);
  void drawScene(Scene& scene);
  /// The 3D scene's resolution as a fraction of the framebuffer's (0.25 to 1); overlays stay sharp.
  void setResolutionScale(float scale) { resolutionScale_ = scale; }
  float resolutionScale() const { return resolutionScale_; }
  /// The size the scene was last drawn at.
  Vec2 sceneSize() const { return sceneSize_; }
  /// Screen-space quads for overlays (UI, GUI); draw with sprites().end() when an overlay is done.
  SpriteBatch& sprites() { return sprites_; }
  GpuResources& resources() { return resources_; }
  /// Figures of the frame being drawn, and of the last finished one.
  FrameStats& stats() { return stats_; }
  const FrameStats& lastFrame() const { return last_; }
  Vec2 framebufferSize() const { return size_; }
  const SceneRenderer& sceneRenderer() const { return scene_; }
  SceneRenderer& sceneRenderer() { return scene_; }
  /// Whether the GL implementation draws on the CPU (Mesa's llvmpipe and the like).
  bool software() const { return software_; }
  void endFrame();
  /// Waits until the GPU has finished everything sent so far. Software renderers otherwise queue
  /// frames that nobody shows (offscreen), growing memory and making frames look cheaper than they are.
  void finish();

  /// The framebuffer as RGBA bytes, bottom row first, fully opaque.
  std::vector<std::uint8_t> readPixels() const;
  bool gles() const { return gles_; }

 private:
  Renderer(RenderPrograms programs, bool gles);
  void clearScreen();
  /// Puts a scene drawn smaller onto the screen, once, before the first overlay draws or at the end.
  void presentScaledScene();
  /// A step of the programs' warm-up in the target the scene is about to be drawn into.
  void warmUpStep(bool scaled);
  RenderPrograms programs_;
  bool gles_;
  bool software_ = false;
  GpuResources resources_;
  FrameStats stats_, last_;
  SceneRenderer scene_;
  SpriteBatch sprites_;
  Vec2 size_{1, 1};
  float resolutionScale_ = 1;
  Vec2 sceneSize_{1, 1};
  bool screenCleared_ = false;
  bool presentPending_ = false;
  ScaledSceneTarget scaledTarget_;
  ProgramWarmUp warmUp_;
  bool warmedScaled_ = false;
};

}  // namespace eng
