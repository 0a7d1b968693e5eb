// Skid marks. Point i of the ring buffer owns segment slot i (from the point it continues to it), so a
// reused point takes its segment with it and no index ever points at an overwritten mark.
#include "engine/render/SkidMarks.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

std::unique_ptr<Component> SkidMarks::clone() const {
  auto c = std::make_unique<SkidMarks>();
  c->width = width;
  c->lift = lift;
  c->minDistance = minDistance;
  c->opacity = opacity;
  c->maxSegments_ = maxSegments_;
  return c;
}

SkidMarks* SkidMarks::create(Scene& scene, std::string name, int maxSegments) {
  Object* o = scene.createObject(std::move(name));
  auto* marks = o->add<SkidMarks>();
  marks->maxSegments_ = std::max(maxSegments, 1);
  marks->mesh_ = Mesh::create();
  marks->mesh_->name = "SkidMarks";
  o->add<MeshFilter>(marks->mesh_);
  o->add<MeshRenderer>(Material::create("Sprites/Default", {0.05f, 0.05f, 0.05f, 1}), false);
  return marks;
}

int SkidMarks::segmentCount() const { return used_; }

void SkidMarks::clear() {
  points_.clear();
  next_ = 0;
  used_ = 0;
  if (!mesh_) return;
  mesh_->clear();
  mesh_->markChanged();
}

int SkidMarks::add(const Vec3& point, const Vec3& normal, float intensity, int last) {
  if (!mesh_) {
    mesh_ = Mesh::create();
    if (auto* f = object().get<MeshFilter>()) f->setMesh(mesh_);
  }
  const float len = glm::length(normal);
  const Vec3 n = len > 1e-6f ? normal / len : Vec3(0, 1, 0);
  Point p{point + n * lift, n, Vec3(0), std::clamp(intensity, 0.0f, 1.0f)};
  const bool continues = last >= 0 && last < int(points_.size());
  if (continues) {
    const Point& from = points_[std::size_t(last)];
    const Vec3 step = p.position - from.position;
    if (glm::length(step) < minDistance) return last;
    // A jump (a reset car, a teleport) starts a new mark rather than a long smear.
    if (glm::length(step) > 4.0f) return add(point, normal, intensity, -1);
    const Vec3 side = glm::cross(n, step);
    const float s = glm::length(side);
    p.side = s > 1e-6f ? side / s * (width * 0.5f) : from.side;
  }
  const int slot = next_;
  next_ = (next_ + 1) % maxSegments_;
  if (slot < int(points_.size())) points_[std::size_t(slot)] = p;
  else points_.push_back(p);
  if (continues) {
    Point from = points_[std::size_t(last)];
    // A mark's first point has no direction yet: it borrows the second one's.
    if (glm::length(from.side) < 1e-6f) from.side = p.side;
    writeSegment(slot, from, p);
  } else {
    writeSegment(slot, p, p);  // a point on its own shows nothing until the next one joins it
  }
  return slot;
}

void SkidMarks::writeSegment(int slot, const Point& from, const Point& to) {
  Mesh& m = *mesh_;
  const std::size_t base = std::size_t(slot) * 4;
  if (m.positions.size() < base + 4) {
    m.positions.resize(base + 4);
    m.normals.resize(base + 4);
    m.uvs.resize(base + 4);
    m.colors.resize(base + 4);
    m.indices.resize(std::size_t(slot + 1) * 6);
    used_ = slot + 1;
  }
  // Corners seen from above: the front faces along the ground's normal.
  const Vec3 a = from.position - from.side, b = to.position - to.side, c = to.position + to.side, d = from.position + from.side;
  const bool flip = glm::dot(glm::cross(b - a, c - a), to.normal) < 0;
  const Vec3 corners[4] = {a, flip ? d : b, c, flip ? b : d};
  const Vec4 cf(1, 1, 1, from.intensity * opacity), ct(1, 1, 1, to.intensity * opacity);
  const Vec4 colours[4] = {cf, flip ? cf : ct, ct, flip ? ct : cf};
  for (std::size_t k = 0; k < 4; ++k) {
    m.positions[base + k] = corners[k];
    m.normals[base + k] = to.normal;
    m.uvs[base + k] = Vec2(k == 2 || k == 3 ? 1.0f : 0.0f, k == 1 || k == 2 ? 1.0f : 0.0f);
    m.colors[base + k] = colours[k];
  }
  const std::uint32_t i = std::uint32_t(base);
  const std::uint32_t idx[6] = {i, i + 1, i + 2, i, i + 2, i + 3};
  std::copy(std::begin(idx), std::end(idx), m.indices.begin() + std::ptrdiff_t(slot) * 6);
  m.markChanged();
}

}  // namespace eng
