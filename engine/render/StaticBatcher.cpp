// Static batching: vertices are moved to world space and the material colour is baked into them, so one
// draw covers every static object with the same program, texture and shine on a ground patch.
#include "engine/render/StaticBatcher.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Object.h"
#include "engine/image/ColorByte.h"
#include "engine/render/Frustum.h"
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

struct CoarseEntry {
  std::weak_ptr<Mesh> source;
  std::uint64_t revision = 0;
  CoarseMesh coarse;
};
// One store for the whole program, so that a loading screen can make the next scene's coarse copies
// ahead and that scene's first frame finds them (mesh ids are never reused).
std::map<std::uint64_t, CoarseEntry>& coarseStore() {
  static std::map<std::uint64_t, CoarseEntry> store;
  return store;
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
  // Coarse copies of meshes that are gone go with them.
  std::erase_if(coarseStore(), [](const auto& entry) { return entry.second.source.expired(); });
}

const CoarseMesh& StaticBatcher::coarseOf(const std::shared_ptr<Mesh>& mesh) {
  CoarseEntry& e = coarseStore()[mesh->id()];
  if (e.source.lock() != mesh || e.revision != mesh->revision()) e = {mesh, mesh->revision(), simplifyMesh(*mesh)};
  return e.coarse;
}

bool StaticBatcher::hasCoarse(const Mesh& mesh) {
  const auto it = coarseStore().find(mesh.id());
  return it != coarseStore().end() && it->second.source.lock().get() == &mesh && it->second.revision == mesh.revision();
}

void StaticBatcher::build(Chunk& chunk) {
  ++rebuilds_;
  std::vector<Vertex3D> vertices;
  std::vector<std::uint32_t> indices, members, coarseIndices, coarseMembers;
  chunk.bounds = Bounds();
  chunk.texture.reset();
  chunk.memberBounds.assign(chunk.members.size(), Bounds());
  chunk.memberError.assign(chunk.members.size(), {});
  for (std::size_t k = 0; k < chunk.members.size(); ++k) {
    const Member& mem = chunk.members[k];
    const MeshRenderer* r = mem.renderer;
    const Mesh& mesh = *r->filter()->mesh();
    if (!mesh.valid()) continue;
    const Material& m = r->material() ? *r->material() : *defaultMaterial();
    chunk.texture = m.mainTexture();
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(mem.world)));
    const Vec4 tint = m.color();
    const Vec2 scale = m.textureScale(), offset = m.textureOffset();
    auto append = [&](const Mesh& from, std::vector<std::uint32_t>& to, std::vector<std::uint32_t>& toMembers, std::uint32_t tag) {
      const std::uint32_t base = std::uint32_t(vertices.size());
      for (std::size_t i = 0; i < from.positions.size(); ++i) {
        Vertex3D v;
        v.position = Vec3(mem.world * Vec4(from.positions[i], 1));
        const Vec3 n = normalMatrix * from.normals[i];
        const float len = glm::length(n);
        v.normal = len > 0 ? n / len : Vec3(0, 1, 0);
        v.uv = from.uvs[i] * scale + offset;
        const Vec4 c = (from.colors.empty() ? Vec4(1) : from.colors[i]) * tint;
        for (int q = 0; q < 4; ++q) v.color[q] = colorByte(c[q]);
        vertices.push_back(v);
      }
      for (std::uint32_t i : from.indices) to.push_back(base + i);
      toMembers.insert(toMembers.end(), from.indices.size() / 3, tag);
    };
    const std::size_t first = vertices.size();
    append(mesh, indices, members, std::uint32_t(k));
    for (std::size_t i = first; i < vertices.size(); ++i) chunk.memberBounds[k].encapsulate(vertices[i].position);
    chunk.bounds.encapsulate(chunk.memberBounds[k]);
    const float stretch = std::max({glm::length(Vec3(mem.world[0])), glm::length(Vec3(mem.world[1])), glm::length(Vec3(mem.world[2]))});
    const CoarseMesh* coarse = &coarseOf(r->filter()->mesh());
    for (int level = 0; level < kCoarseLevels && coarse && coarse->mesh; ++level, coarse = coarse->coarser.get()) {
      chunk.memberError[k][std::size_t(level)] = std::max(coarse->error * stretch, 1e-6f);
      append(*coarse->mesh, coarseIndices, coarseMembers, std::uint32_t(k) | (std::uint32_t(level + 1) << kLevelShift));
    }
  }
  sortByFacing(chunk, vertices, indices, members);
  chunk.coarseFirst = std::uint32_t(indices.size());
  indices.insert(indices.end(), coarseIndices.begin(), coarseIndices.end());
  members.insert(members.end(), coarseMembers.begin(), coarseMembers.end());
  chunk.gpu.upload(vertices, indices);
  // The same triangles member by member, level by level, each with its plane, for cutting them down
  // to what a view sees.
  constexpr std::uint32_t kSlots = kCoarseLevels + 1;
  auto slotOf = [&](std::uint32_t tag) { return (tag & kMemberMask) * kSlots + (tag >> kLevelShift); };
  chunk.memberStart.assign(chunk.members.size() * kSlots + 1, 0);
  for (std::uint32_t tag : members) ++chunk.memberStart[slotOf(tag) + 1];
  for (std::size_t i = 1; i < chunk.memberStart.size(); ++i) chunk.memberStart[i] += chunk.memberStart[i - 1];
  std::vector<std::uint32_t> next(chunk.memberStart.begin(), chunk.memberStart.end() - 1);
  chunk.indices.assign(indices.size(), 0);
  chunk.planes.assign(members.size(), Vec4(0));
  for (std::size_t t = 0; t < members.size(); ++t) {
    const std::uint32_t to = next[slotOf(members[t])]++;
    const std::uint32_t ia = indices[3 * t], ib = indices[3 * t + 1], ic = indices[3 * t + 2];
    chunk.indices[3 * to] = ia;
    chunk.indices[3 * to + 1] = ib;
    chunk.indices[3 * to + 2] = ic;
    const Vec3 a = vertices[ia].position, b = vertices[ib].position, c = vertices[ic].position;
    const Vec3 n = glm::cross(b - a, c - a);
    chunk.planes[to] = Vec4(n, glm::dot(n, a));
  }
  chunk.culledFor = Mat4(std::numeric_limits<float>::quiet_NaN());
}

void StaticBatcher::cullForView(Chunk& chunk, const CullView& view) {
  if (view.viewProjection == chunk.culledFor && view.pixelsPerMetre == chunk.culledPixelsPerMetre) return;
  chunk.culledFor = view.viewProjection;
  chunk.culledPixelsPerMetre = view.pixelsPerMetre;
  // Per member: 0 out of view, 1 drawn fine, 2 and 3 drawn from its near or far coarse copy.
  const Frustum frustum(view.viewProjection);
  std::vector<std::uint8_t> use(chunk.members.size(), 0);
  for (std::size_t k = 0; k < use.size(); ++k) {
    const Bounds& b = chunk.memberBounds[k];
    if (!frustum.intersects(b)) continue;
    use[k] = 1;
    if (chunk.memberError[k][0] <= 0 || view.pixelsPerMetre <= 0 || view.orthographic) continue;
    const float distance = glm::length(glm::clamp(view.eye, b.min, b.max) - view.eye);
    for (int level = 0; level < kCoarseLevels; ++level) {
      const float error = chunk.memberError[k][std::size_t(level)];
      if (error > 0 && error * view.pixelsPerMetre < kCoarsePixels * distance) use[k] = std::uint8_t(level + 2);
    }
  }
  auto facesEye = [&](std::uint32_t triangle) {
    const Vec4& plane = chunk.planes[triangle];
    // The front is the side the normal points to; an eye on that side sees it.
    return view.orthographic ? -glm::dot(Vec3(plane), view.forward) > 0 : glm::dot(Vec3(plane), view.eye) - plane.w > 0;
  };
  // Nearest members first (for an orthographic view: by depth), so that the rasteriser's depth test
  // skips the pixels they hide instead of shading them.
  std::vector<std::pair<float, std::uint32_t>> order;
  order.reserve(use.size());
  for (std::uint32_t k = 0; k < use.size(); ++k) {
    if (use[k] == 0) continue;
    const Bounds& b = chunk.memberBounds[k];
    const float d = view.orthographic ? glm::dot(b.center() - view.eye, view.forward)
                                      : glm::length(glm::clamp(view.eye, b.min, b.max) - view.eye);
    order.emplace_back(d, k);
  }
  std::sort(order.begin(), order.end());
  constexpr std::uint32_t kSlots = kCoarseLevels + 1;
  // Written through a pointer into a buffer kept from call to call: this runs for every patch in view
  // whenever the camera moves.
  thread_local std::vector<std::uint32_t> visible;
  if (visible.size() < chunk.indices.size()) visible.resize(chunk.indices.size());
  std::uint32_t* out = visible.data();
  for (const auto& [distance, k] : order) {
    const std::uint32_t slot = k * kSlots + (use[k] - 1u);
    for (std::uint32_t t = chunk.memberStart[slot]; t < chunk.memberStart[slot + 1]; ++t)
      if (facesEye(t)) {
        out[0] = chunk.indices[3 * t];
        out[1] = chunk.indices[3 * t + 1];
        out[2] = chunk.indices[3 * t + 2];
        out += 3;
      }
  }
  chunk.gpu.uploadIndices(std::span<const std::uint32_t>(visible.data(), std::size_t(out - visible.data())));
}

void StaticBatcher::sortByFacing(Chunk& chunk, const std::vector<Vertex3D>& vertices, std::vector<std::uint32_t>& indices,
                                 std::vector<std::uint32_t>& members) {
  // Software rasterisers pay for every back face they are sent; grouping triangles by the way they face
  // lets whole groups stay at home (the far sides of boxes, the bottoms of everything).
  static const Vec3 axes[6] = {{0, 1, 0}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
  constexpr float kTight = 0.98f;  // within about 11 degrees of the axis
  constexpr std::size_t kGroups = 12;
  // The order of the groups in the buffer: those a camera usually skips (flat bottoms, far sides, one
  // flank) sit at the ends, so that what is left is mostly one run and one draw call.
  // Axes: 0 +y, 1 -z, 2 +x, 3 -x, 4 +z, 5 -y; slots hold {tight, wide}.
  static constexpr std::size_t slotOf[6][2] = {{7, 8}, {9, 10}, {11, 6}, {2, 5}, {1, 4}, {0, 3}};
  static constexpr std::size_t axisOfSlot[12] = {5, 4, 3, 5, 4, 3, 2, 0, 0, 1, 1, 2};
  std::array<std::vector<std::uint32_t>, kGroups> sorted, sortedMembers;
  std::array<float, kGroups> minCos;
  minCos.fill(1);
  for (FacingGroup& g : chunk.groups) g = FacingGroup();
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    const Vec3 a = vertices[indices[t]].position, b = vertices[indices[t + 1]].position, c = vertices[indices[t + 2]].position;
    Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    std::size_t group = 1;  // wide group of the first axis
    float cosine = -1;      // a degenerate triangle faces nowhere in particular: its group is never skipped
    if (len > 1e-12f) {
      n /= len;
      int best = 0;
      for (int k = 1; k < 6; ++k)
        if (glm::dot(n, axes[k]) > glm::dot(n, axes[best])) best = k;
      cosine = glm::dot(n, axes[best]);
      group = slotOf[std::size_t(best)][cosine >= kTight ? 0 : 1];
    }
    minCos[group] = std::min(minCos[group], cosine);
    auto& out = sorted[group];
    out.insert(out.end(), {indices[t], indices[t + 1], indices[t + 2]});
    sortedMembers[group].push_back(members[t / 3]);
    FacingGroup& g = chunk.groups[group];
    g.bounds.encapsulate(a);
    g.bounds.encapsulate(b);
    g.bounds.encapsulate(c);
  }
  indices.clear();
  members.clear();
  for (std::size_t k = 0; k < kGroups; ++k) {
    members.insert(members.end(), sortedMembers[k].begin(), sortedMembers[k].end());
    FacingGroup& g = chunk.groups[k];
    g.first = std::uint32_t(indices.size());
    g.count = std::uint32_t(sorted[k].size());
    g.axis = axes[axisOfSlot[k]];
    const float cosine = std::clamp(minCos[k], -1.0f, 1.0f);
    g.spread = cosine <= 0 ? 2.0f : std::sqrt(std::max(0.0f, 1 - cosine * cosine));
    indices.insert(indices.end(), sorted[k].begin(), sorted[k].end());
  }
}

bool StaticBatcher::facesAway(const FacingGroup& g, const Vec3& eye, const Vec3& forward, bool orthographic) {
  if (g.count == 0 || g.spread > 1) return g.count == 0;
  if (orthographic) return glm::dot(g.axis, forward) >= g.spread + 1e-4f;
  // Every face normal is within the spread of the axis; every view ray to the group leans along the
  // axis by at least minAlong / maxDistance. When that lean beats the spread, every face shows its back.
  float minAlong = 1e30f, maxDistance = 0;
  for (int i = 0; i < 8; ++i) {
    const Vec3 p((i & 1) ? g.bounds.max.x : g.bounds.min.x, (i & 2) ? g.bounds.max.y : g.bounds.min.y,
                 (i & 4) ? g.bounds.max.z : g.bounds.min.z);
    minAlong = std::min(minAlong, glm::dot(p - eye, g.axis));
    maxDistance = std::max(maxDistance, glm::length(p - eye));
  }
  return minAlong > 0 && minAlong >= (g.spread + 1e-4f) * maxDistance;
}

}  // namespace eng
