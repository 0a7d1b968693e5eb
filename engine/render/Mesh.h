// Triangle mesh data in memory: positions, normals, texture coordinates, optional colours and indices.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace eng {

class Mesh {
 public:
  Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;
  static std::shared_ptr<Mesh> create() { return std::make_shared<Mesh>(); }

  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  /// Empty means white.
  std::vector<Vec4> colors;
  /// Three a triangle; the front is the side that cross(b - a, c - a) points to (clockwise on screen).
  std::vector<std::uint32_t> indices;
  std::string name;

  std::size_t vertexCount() const { return positions.size(); }
  std::size_t triangleCount() const { return indices.size() / 3; }
  /// Call after changing the arrays: recomputes the bounds and tells the renderer to upload again.
  void markChanged();
  /// Empties every array, keeping their capacity for the next fill (markChanged is still to call).
  void clear();
  /// Gives back the arrays' spare capacity (for a mesh that is done growing).
  void shrinkToFit();
  /// Smooth normals from the triangles (shared vertices average their faces).
  void recalculateNormals();
  /// Appends another mesh moved by a transform (normals turned with it).
  void append(const Mesh& other, const Mat4& transform = Mat4(1.0f));
  /// Whether the arrays agree in length and every index points at a vertex.
  bool valid() const;

  const Bounds& bounds() const { return bounds_; }
  std::uint64_t id() const { return id_; }
  std::uint64_t revision() const { return revision_; }

 private:
  Bounds bounds_;
  std::uint64_t id_;
  std::uint64_t revision_ = 1;
};

}  // namespace eng
