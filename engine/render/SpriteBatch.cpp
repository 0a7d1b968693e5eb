// Screen-space batching. A batch breaks only when the image texture or the glyph page changes.
#include "engine/render/SpriteBatch.h"

#include <cstddef>

#include "engine/image/ColorByte.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/GpuResources.h"
#include "engine/render/ShaderProgram.h"

namespace eng {

// Images, glyphs and loose triangles gather in CPU vectors after begin, and end uploads them once
// and issues one draw per range. A range is a run of consecutive indices that needs at most one
// image texture and one glyph page, so images and glyphs can alternate without splitting it. Each
// add call first has rangeFor choose the range, then appends its data and raises that range's
// count. Submission order is kept throughout, because blended overlays depend on it.
SpriteBatch::SpriteBatch(GpuResources& resources, const ShaderProgram& program, FrameStats& stats)
    : resources_(resources), program_(program), stats_(stats), vao_(makeVertexArray()), vbo_(makeBuffer()), ibo_(makeBuffer()) {
  glBindVertexArray(vao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
  // The vertex array records this binding, so end can fill the index buffer after binding only the
  // vertex array; GL_ARRAY_BUFFER is not recorded and must be bound again there.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_.get());
  const GLsizei stride = sizeof(ScreenVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ScreenVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ScreenVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ScreenVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ScreenVertex, mode)));
  glBindVertexArray(0);
}

ScreenVertex SpriteBatch::vertex(Vec2 p, Vec2 uv, const Vec4& c, float mode) {
  ScreenVertex v;
  v.position = p;
  v.uv = uv;
  for (int k = 0; k < 4; ++k) v.color[k] = colorByte(c[k]);
  v.mode = mode;
  return v;
}

void SpriteBatch::begin(Vec2 framebufferSize) {
  size_ = framebufferSize;
  vertices_.clear();
  indices_.clear();
  ranges_.clear();
}

// A null argument means the caller leaves that slot alone. Only the last range is tried, since
// joining an older one would change the drawing order. Image A, glyph page P, image A share one
// range; image B then opens a second.
SpriteBatch::Range& SpriteBatch::rangeFor(const std::shared_ptr<Texture>* image, const std::shared_ptr<Texture>* glyphs) {
  if (!ranges_.empty()) {
    Range& r = ranges_.back();
    // An unclaimed slot accepts any texture. The flag is separate from the pointer, so a null
    // texture can claim a slot too.
    const bool imageFits = !image || !r.hasImage || r.image == *image;
    const bool glyphsFit = !glyphs || !r.hasGlyphs || r.glyphs == *glyphs;
    if (imageFits && glyphsFit) {
      if (image && !r.hasImage) r.image = *image, r.hasImage = true;
      if (glyphs && !r.hasGlyphs) r.glyphs = *glyphs, r.hasGlyphs = true;
      return r;
    }
  }
  Range r;
  r.first = std::uint32_t(indices_.size());
  if (image) r.image = *image, r.hasImage = true;
  if (glyphs) r.glyphs = *glyphs, r.hasGlyphs = true;
  ranges_.push_back(std::move(r));
  return ranges_.back();
}

// Needs rangeFor to have run first, as the count goes to the last range. The two triangles share
// the diagonal from corner 0 to 2: with base 8 the indices are 8, 9, 10 and 8, 10, 11.
void SpriteBatch::addQuad(const Vec2 corners[4], const Vec2 uvs[4], const Vec4& color, float mode) {
  const std::uint32_t base = std::uint32_t(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back(vertex(corners[i], uvs[i], color, mode));
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  ranges_.back().count += 6;
}

void SpriteBatch::image(const std::shared_ptr<Texture>& texture, const Vec2 corners[4], const Vec2 uvs[4], const Vec4& color) {
  rangeFor(&texture, nullptr);
  addQuad(corners, uvs, color, 0);
}

void SpriteBatch::glyph(const std::shared_ptr<Texture>& page, const Vec2 corners[4], const Vec2 uvs[4], const Vec4& color) {
  rangeFor(nullptr, &page);
  addQuad(corners, uvs, color, 1);
}

void SpriteBatch::triangles(const std::shared_ptr<Texture>& texture, std::span<const ScreenVertex> vertices,
                            std::span<const std::uint32_t> indices) {
  Range& r = rangeFor(&texture, nullptr);
  // Taken before the insert, so that the caller's index 2 becomes 102 when 100 vertices are
  // already stored.
  const std::uint32_t base = std::uint32_t(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  for (std::uint32_t i : indices) indices_.push_back(base + i);
  r.count += std::uint32_t(indices.size());
}

void SpriteBatch::end() {
  if (indices_.empty()) return;
  // Runs before any state is set here, so whatever the callback binds or enables cannot disturb
  // the draws below.
  if (beforeDraw_) beforeDraw_();
  glBindVertexArray(vao_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(ScreenVertex)), vertices_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(std::uint32_t)), indices_.data(), GL_STREAM_DRAW);
  program_.use();
  program_.set("uScreenSize", size_);
  program_.set("uImage", 0);
  program_.set("uGlyphs", 1);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha uses GL_ONE for the source so coverage adds up: 0.5 drawn over 0 stores 0.5, where
  // GL_SRC_ALPHA would store 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Range& r : ranges_) {
    if (r.count == 0) continue;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, r.hasImage ? resources_.texture(r.image) : resources_.whiteTexture());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, r.hasGlyphs ? resources_.texture(r.glyphs) : resources_.whiteTexture());
    // The offset is in bytes: a range starting at index 12 begins at byte 48.
    glDrawElements(GL_TRIANGLES, GLsizei(r.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(std::uintptr_t(r.first) * sizeof(std::uint32_t)));
    stats_.count(r.count / 3);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(0);
  vertices_.clear();
  indices_.clear();
  // Also releases the ranges' shared ownership of their textures.
  ranges_.clear();
}

}  // namespace eng
