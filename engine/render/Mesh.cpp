// Mesh bookkeeping: bounds, normals, merging and validation.
#include "engine/render/Mesh.h"

#include <atomic>

namespace eng {

namespace {
// Each mesh takes one id from this counter for life and carries a revision that grows when its
// data is declared changed. The arrays are public, so bounds and revision lag behind an edit until
// markChanged runs. append calls it itself, while clear and shrinkToFit leave it to the caller.
// recalculateNormals only raises the revision, since normals do not affect the bounds.
std::atomic<std::uint64_t> nextMeshId{1};
}

Mesh::Mesh() : id_(nextMeshId++) {}

void Mesh::clear() {
  positions.clear();
  normals.clear();
  uvs.clear();
  colors.clear();
  indices.clear();
}

void Mesh::shrinkToFit() {
  positions.shrink_to_fit();
  normals.shrink_to_fit();
  uvs.shrink_to_fit();
  colors.shrink_to_fit();
  indices.shrink_to_fit();
}

void Mesh::markChanged() {
  bounds_ = Bounds();
  for (const Vec3& p : positions) bounds_.encapsulate(p);
  ++revision_;
}

void Mesh::recalculateNormals() {
  normals.assign(positions.size(), Vec3(0));
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    // Triangles with an index out of range are skipped, so this can run before valid has been
    // checked.
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // Left unnormalised on purpose: its length is twice the triangle's area, so larger faces weigh
    // more in a shared vertex's normal.
    const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) {
    const float len = glm::length(n);
    // Vertices that no triangle uses, or whose faces cancel out, get straight up rather than a
    // division by zero.
    n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
  }
  ++revision_;
}

void Mesh::append(const Mesh& other, const Mat4& transform) {
  // Taken before any vertex is added: with 4 vertices already here, the other mesh's index 2
  // becomes 6.
  const std::uint32_t base = std::uint32_t(positions.size());
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  const bool hadColors = !colors.empty() || !other.colors.empty();
  // Vertices that had no colour are filled with white, so colours stay level with positions.
  if (hadColors && colors.size() < positions.size()) colors.resize(positions.size(), Vec4(1));
  for (std::size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(Vec3(transform * Vec4(other.positions[i], 1)));
    normals.push_back(i < other.normals.size() ? glm::normalize(normalMatrix * other.normals[i]) : Vec3(0, 1, 0));
    uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0));
    if (hadColors) colors.push_back(i < other.colors.size() ? other.colors[i] : Vec4(1));
  }
  for (std::uint32_t index : other.indices) indices.push_back(base + index);
  markChanged();
}

bool Mesh::valid() const {
  const std::size_t n = positions.size();
  if (normals.size() != n || uvs.size() != n) return false;
  if (!colors.empty() && colors.size() != n) return false;
  if (indices.size() % 3 != 0) return false;
  for (std::uint32_t i : indices)
    if (i >= n) return false;
  return true;
}

}  // namespace eng
