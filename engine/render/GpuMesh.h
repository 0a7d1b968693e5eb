// Vertex and index buffers of one mesh on the GPU, in the renderer's 3D vertex layout.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/Math.h"
#include "engine/render/GlHandle.h"

namespace eng {

class Mesh;

struct Vertex3D {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  std::uint8_t color[4];
};

class GpuMesh {
 public:
  GpuMesh();
  GpuMesh(GpuMesh&&) noexcept = default;
  GpuMesh& operator=(GpuMesh&&) noexcept = default;

  /// Replaces the buffers' contents; stream buffers are re-specified each time so the driver never
  /// waits for a draw still reading the old data.
  void upload(std::span<const Vertex3D> vertices, std::span<const std::uint32_t> indices, bool stream = false);
  void upload(const Mesh& mesh);
  /// Replaces only the indices (the vertices stay).
  void uploadIndices(std::span<const std::uint32_t> indices, bool stream = true);
  void bind() const { glBindVertexArray(vao_.get()); }
  std::uint32_t indexCount() const { return indexCount_; }

 private:
  GlVertexArray vao_;
  GlBuffer vbo_;
  GlBuffer ibo_;
  std::uint32_t indexCount_ = 0;
};

}  // namespace eng
