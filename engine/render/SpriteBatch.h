// Collects screen-space quads (images and glyphs) and draws them in as few calls as their textures allow.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GlHandle.h"

namespace eng {

class Texture;
class GpuResources;
class ShaderProgram;

struct ScreenVertex {
  Vec2 position;  // framebuffer pixels, origin bottom-left
  Vec2 uv;
  std::uint8_t color[4];
  float mode;  // 0 image, 1 glyph
};

class SpriteBatch {
 public:
  SpriteBatch(GpuResources& resources, const ShaderProgram& program, FrameStats& stats);
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  void begin(Vec2 framebufferSize);
  /// Corners and texture coordinates in order bottom-left, bottom-right, top-right, top-left.
  void image(const std::shared_ptr<Texture>& texture, const Vec2 corners[4], const Vec2 uvs[4], const Vec4& color);
  /// A glyph from an atlas page (one byte a pixel); the colour's alpha is multiplied by the glyph's.
  void glyph(const std::shared_ptr<Texture>& page, const Vec2 corners[4], const Vec2 uvs[4], const Vec4& color);
  /// Triangles with an image; indices count from the first of these vertices.
  void triangles(const std::shared_ptr<Texture>& texture, std::span<const ScreenVertex> vertices,
                 std::span<const std::uint32_t> indices);
  /// Draws everything collected since begin.
  void end();
  /// Called before end sends its first draw (the renderer puts the scene under the overlays then).
  void setBeforeDraw(std::function<void()> f) { beforeDraw_ = std::move(f); }
  std::size_t pendingQuads() const { return indices_.size() / 6; }

  static ScreenVertex vertex(Vec2 p, Vec2 uv, const Vec4& color, float mode);

 private:
  struct Range {
    std::shared_ptr<Texture> image;
    std::shared_ptr<Texture> glyphs;
    std::uint32_t first = 0, count = 0;
    bool hasImage = false, hasGlyphs = false;
  };
  Range& rangeFor(const std::shared_ptr<Texture>* image, const std::shared_ptr<Texture>* glyphs);
  void addQuad(const Vec2 corners[4], const Vec2 uvs[4], const Vec4& color, float mode);

  GpuResources& resources_;
  const ShaderProgram& program_;
  FrameStats& stats_;
  GlVertexArray vao_;
  GlBuffer vbo_, ibo_;
  Vec2 size_{1, 1};
  std::vector<ScreenVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<Range> ranges_;
  std::function<void()> beforeDraw_;
};

}  // namespace eng
