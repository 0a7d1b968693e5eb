// A small helper for the procedural shapes: adds vertices, quads and triangles to a mesh.
#pragma once

#include <memory>
#include <utility>

#include "engine/render/Mesh.h"

namespace eng {

class MeshBuilder {
 public:
  MeshBuilder() : mesh_(Mesh::create()) {}

  std::uint32_t vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
    mesh_->positions.push_back(p);
    mesh_->normals.push_back(n);
    mesh_->uvs.push_back(uv);
    if (coloured_) mesh_->colors.push_back(color_);
    return std::uint32_t(mesh_->positions.size() - 1);
  }
  /// The front is the side that cross(b - a, c - a) points to.
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
  }
  /// Two triangles a-b-c and a-c-d (winding as for triangle).
  void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    triangle(a, b, c);
    triangle(a, c, d);
  }
  /// A flat quad given by its corners as seen from its front: bottom-left, top-left, top-right,
  /// bottom-right. Texture coordinates run 0..uvMax from the bottom-left corner.
  void quadFace(const Vec3& bl, const Vec3& tl, const Vec3& tr, const Vec3& br, Vec2 uvMax = {1, 1}) {
    const Vec3 n = glm::normalize(glm::cross(tl - bl, br - bl));
    const std::uint32_t i = vertex(bl, n, {0, 0});
    vertex(tl, n, {0, uvMax.y});
    vertex(tr, n, {uvMax.x, uvMax.y});
    vertex(br, n, {uvMax.x, 0});
    quad(i, i + 1, i + 2, i + 3);
  }
  /// The unit normal n, facing outward, of the plane through a, b and c; true when a-b-c winds away
  /// from outward, so the caller swaps two corners.
  static bool facesAway(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward, Vec3& n) {
    n = glm::cross(b - a, c - a);
    const bool away = glm::dot(n, outward) < 0;
    if (away) n = -n;
    const float len = glm::length(n);
    n = len > 1e-12f ? n / len : outward;
    return away;
  }
  /// A flat quad a-b-c-d (in order round its edge) that faces towards outward, whatever order the
  /// corners came in; texture coordinates given per corner.
  void orientedQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const Vec3& outward, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud) {
    Vec3 n;
    if (facesAway(a, b, d, outward, n)) {
      std::swap(b, d);
      std::swap(ub, ud);
    }
    const std::uint32_t i = vertex(a, n, ua);
    vertex(b, n, ub);
    vertex(c, n, uc);
    vertex(d, n, ud);
    quad(i, i + 1, i + 2, i + 3);
  }
  void orientedTriangle(Vec3 a, Vec3 b, Vec3 c, const Vec3& outward, Vec2 ua, Vec2 ub, Vec2 uc) {
    Vec3 n;
    if (facesAway(a, b, c, outward, n)) {
      std::swap(b, c);
      std::swap(ub, uc);
    }
    const std::uint32_t i = vertex(a, n, ua);
    vertex(b, n, ub);
    vertex(c, n, uc);
    triangle(i, i + 1, i + 2);
  }
  /// Vertices made after this carry a colour (earlier ones are white).
  void setColor(const Vec4& c) {
    if (!coloured_) mesh_->colors.assign(mesh_->positions.size(), Vec4(1));
    coloured_ = true;
    color_ = c;
  }
  std::uint32_t next() const { return std::uint32_t(mesh_->positions.size()); }

  std::shared_ptr<Mesh> finish(std::string name) {
    mesh_->name = std::move(name);
    // The arrays grew by doubling; a finished mesh is kept for the scene's life, so it gives back the slack.
    mesh_->shrinkToFit();
    mesh_->markChanged();
    return std::move(mesh_);
  }

 private:
  std::shared_ptr<Mesh> mesh_;
  bool coloured_ = false;
  Vec4 color_{1};
};

}  // namespace eng
