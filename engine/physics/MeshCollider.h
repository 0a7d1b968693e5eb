// A mesh collider: the convex hull of its vertices, or (static only) the triangle mesh itself.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;
class btOptimizedBvh;

namespace eng {

class MeshCollider : public Collider {
 public:
  MeshCollider();
  ~MeshCollider() override;
  std::string_view typeName() const override { return "MeshCollider"; }
  std::unique_ptr<Component> clone() const override;

  struct Mesh {
    std::vector<Vec3> vertices;           // object-local
    std::vector<std::uint32_t> indices;  // three per triangle
  };
  /// Shares the mesh; a copied collider keeps pointing at the same data.
  void setMesh(std::shared_ptr<const Mesh> mesh);
  void setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
  /// Convex: the hull of the vertices, usable on any body. Not convex: exact triangles, for static level geometry
  /// (on a rigid body the hull is used instead).
  bool convex() const { return convex_; }
  void setConvex(bool convex);

  std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) override;
  /// Builds the triangle tree that makeShape(scale) will want into the engine's cache now, for a collider
  /// that is not in a world yet (level geometry made aside while a loading screen shows); the collider
  /// later made with the same triangles finds it. Nothing for a convex collider.
  void prepareTree(const Vec3& scale) const;
  float volume(const Vec3& scale) const override;
  Vec3 unitInertia(const Vec3& scale) const override;
  Vec3 massCenter(const Vec3& scale) const override;

 private:
  void bounds(const Vec3& scale, Vec3& lo, Vec3& hi) const;
  bool usableTriangles() const;
  /// The scaled triangles as Bullet reads them, and their bounds.
  void scaleTriangles(const Vec3& scale, std::vector<float>& vertices, std::vector<int>& indices, float aabbMin[3],
                      float aabbMax[3]) const;
  std::shared_ptr<const Mesh> mesh_;
  bool convex_ = false;
  // Bullet reads the triangles in place, so what it reads lives as long as the shape: the shared mesh
  // itself at unit scale (most level geometry), else a scaled copy.
  std::shared_ptr<const Mesh> shapeMesh_;
  std::vector<float> scaledVertices_;
  std::vector<int> triangleIndices_;
  std::unique_ptr<btTriangleIndexVertexArray> triangles_;
  std::shared_ptr<btOptimizedBvh> tree_;  // shared with colliders of the same triangles, this scene or the last
};

}  // namespace eng
