// Static batching: vertices are moved to world space and the material colour is baked into them, so one
// draw covers every static object with the same program, texture and shine on a ground patch.
#include "engine/render/StaticBatcher.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

namespace {
const std::shared_ptr<Material>& defaultMaterial() {
  static const std::shared_ptr<Material> m = Material::create();
  return m;
}
}  // namespace

void StaticBatcher::update(const std::vector<MeshRenderer*>& statics, std::uint64_t worldSerial,
                           std::vector<MeshRenderer*>& transparent) {
  std::vector<Member> members;
  members.reserve(statics.size());
  std::vector<MeshRenderer*> seeThrough;
  for (MeshRenderer* r : statics) {
    MeshFilter* f = r->filter();
    if (!f || !f->mesh()) continue;
    const Material& m = r->material() ? *r->material() : *defaultMaterial();
    if (m.transparent()) {
      seeThrough.push_back(r);
      continue;
    }
    members.push_back({r, f->mesh()->id(), f->mesh()->revision(), m.id(), m.revision(), r->transform().localToWorldMatrix()});
  }
  transparent.insert(transparent.end(), seeThrough.begin(), seeThrough.end());
  if (worldSerial == serial_ && members == lastMembers_) return;
  serial_ = worldSerial;
  lastMembers_ = members;

  // Group by key; members keep registration order inside a group.
  std::map<BatchKey, std::vector<Member>> groups;
  for (const Member& mem : members) {
    const MeshRenderer* r = mem.renderer;
    const Material& m = r->material() ? *r->material() : *defaultMaterial();
    const Bounds world = r->filter()->mesh()->bounds().transformed(mem.world);
    BatchKey key;
    key.kind = m.traits().kind;
    key.textureId = m.mainTexture() ? m.mainTexture()->id() : 0;
    key.smoothness = m.smoothness();
    key.cellX = int(std::floor(world.center().x / kCellSize));
    key.cellZ = int(std::floor(world.center().z / kCellSize));
    groups[key].push_back(mem);
  }
  std::vector<std::unique_ptr<Chunk>> next;
  for (auto& [key, list] : groups) {
    std::unique_ptr<Chunk> chunk;
    for (auto& old : chunks_)
      if (old && old->key == key) {
        chunk = std::move(old);
        break;
      }
    if (chunk && chunk->members == list) {
      next.push_back(std::move(chunk));
      continue;
    }
    if (!chunk) chunk = std::make_unique<Chunk>();
    chunk->key = key;
    chunk->members = std::move(list);
    build(*chunk);
    next.push_back(std::move(chunk));
  }
  chunks_ = std::move(next);
}

void StaticBatcher::build(Chunk& chunk) {
  ++rebuilds_;
  std::vector<Vertex3D> vertices;
  std::vector<std::uint32_t> indices;
  chunk.bounds = Bounds();
  chunk.texture.reset();
  for (const Member& mem : chunk.members) {
    const MeshRenderer* r = mem.renderer;
    const Mesh& mesh = *r->filter()->mesh();
    if (!mesh.valid()) continue;
    const Material& m = r->material() ? *r->material() : *defaultMaterial();
    chunk.texture = m.mainTexture();
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(mem.world)));
    const Vec4 tint = m.color();
    const Vec2 scale = m.textureScale(), offset = m.textureOffset();
    const std::uint32_t base = std::uint32_t(vertices.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
      Vertex3D v;
      v.position = Vec3(mem.world * Vec4(mesh.positions[i], 1));
      const Vec3 n = normalMatrix * mesh.normals[i];
      const float len = glm::length(n);
      v.normal = len > 0 ? n / len : Vec3(0, 1, 0);
      v.uv = mesh.uvs[i] * scale + offset;
      const Vec4 c = (mesh.colors.empty() ? Vec4(1) : mesh.colors[i]) * tint;
      for (int k = 0; k < 4; ++k) v.color[k] = GpuMesh::toByte(c[k]);
      chunk.bounds.encapsulate(v.position);
      vertices.push_back(v);
    }
    for (std::uint32_t i : mesh.indices) indices.push_back(base + i);
  }
  chunk.gpu.upload(vertices, indices);
}

}  // namespace eng
