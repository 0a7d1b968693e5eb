// Draws the 3D scene at a fraction of the framebuffer's resolution into a texture that one full-screen
// triangle spreads over the screen, so a slow GPU can trade sharpness for frame rate; overlays are drawn
// afterwards at full resolution.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/GlHandle.h"
#include "engine/render/ShaderProgram.h"

namespace eng {

class ScaledSceneTarget {
 public:
  static constexpr float kMinScale = 0.25f;
  /// The scene's size in pixels for a framebuffer and a scale (clamped to kMinScale..1).
  static Vec2 scaledSize(Vec2 framebuffer, float scale);

  /// Makes the offscreen target the size given (kept between frames), binds and clears it to the
  /// screen's clear colour; false when the driver refuses the target (draw straight to the screen then).
  /// `smooth` spreads each pixel by blending its neighbours, else by repeating it (four times cheaper
  /// on a software renderer).
  bool begin(Vec2 size, const Vec4& clearColor, bool smooth);
  /// Ends the scene's drawing: its depth is let go and the screen is bound again at its full size.
  void endScene(Vec2 framebuffer);
  /// Covers the whole framebuffer with the scene drawn since begin; the screen need not be cleared.
  void present(Vec2 framebuffer, const ShaderProgram& program);

 private:
  GlFramebuffer framebuffer_;
  GlTexture color_;
  GlRenderbuffer depth_;
  GlVertexArray emptyVao_;
  Vec2 size_{0, 0};
  GLint filter_ = 0;
  bool broken_ = false;
};

}  // namespace eng
