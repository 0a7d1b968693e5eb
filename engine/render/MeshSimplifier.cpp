// Vertex clustering. Normals are part of the cluster key, so sharp edges (a box's corners, the rim of a
// cylinder) keep their separate vertices and the lighting of flat faces stays exact.
#include "engine/render/MeshSimplifier.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "engine/render/Mesh.h"

namespace eng {

namespace {
/// Vertices of a cell join a cluster whose first normal is within this cosine (60 degrees): smooth
/// surfaces merge, a box's 90-degree edges do not.
constexpr float kSameFacing = 0.5f;

struct Cluster {
  Vec3 first{0.0f};
  Vec3 position{0.0f}, normal{0.0f};
  Vec2 uv{0.0f};
  Vec4 color{0.0f};
  int count = 0;
};
}  // namespace

CoarseMesh simplifyMesh(const Mesh& mesh, int cellsPerSide) {
  CoarseMesh out;
  if (!mesh.valid() || mesh.indices.empty() || cellsPerSide < 1) return out;
  const Bounds& b = mesh.bounds();
  const Vec3 size = b.max - b.min;
  const float longest = std::max({size.x, size.y, size.z});
  if (!(longest > 0)) return out;
  const float cell = longest / float(cellsPerSide);
  const bool colored = !mesh.colors.empty();

  std::map<std::tuple<int, int, int>, std::vector<std::uint32_t>> cells;
  std::vector<Cluster> clusters;
  std::vector<std::uint32_t> clusterOf(mesh.positions.size());
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3 p = (mesh.positions[i] - b.min) / cell;
    std::vector<std::uint32_t>& inCell = cells[std::make_tuple(int(std::floor(p.x)), int(std::floor(p.y)), int(std::floor(p.z)))];
    std::uint32_t slot = std::uint32_t(clusters.size());
    for (std::uint32_t k : inCell)
      if (glm::dot(clusters[k].first, mesh.normals[i]) >= kSameFacing) {
        slot = k;
        break;
      }
    if (slot == clusters.size()) {
      clusters.emplace_back();
      clusters.back().first = mesh.normals[i];
      inCell.push_back(slot);
    }
    Cluster& c = clusters[slot];
    c.position += mesh.positions[i];
    c.normal += mesh.normals[i];
    c.uv += mesh.uvs[i];
    c.color += colored ? mesh.colors[i] : Vec4(1);
    ++c.count;
    clusterOf[i] = slot;
  }

  std::vector<std::uint32_t> indices;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    const std::uint32_t a = clusterOf[mesh.indices[t]], bb = clusterOf[mesh.indices[t + 1]], c = clusterOf[mesh.indices[t + 2]];
    if (a == bb || bb == c || a == c) continue;
    indices.insert(indices.end(), {a, bb, c});
  }
  if (indices.size() * 3 > mesh.indices.size() * 2) return out;  // saves too little to be worth a second copy

  auto coarse = Mesh::create();
  coarse->name = mesh.name + " (coarse)";
  for (const Cluster& c : clusters) {
    const float n = float(c.count);
    coarse->positions.push_back(c.position / n);
    const float len = glm::length(c.normal);
    coarse->normals.push_back(len > 1e-6f ? c.normal / len : Vec3(0, 1, 0));
    coarse->uvs.push_back(c.uv / n);
    if (colored) coarse->colors.push_back(c.color / n);
  }
  coarse->indices = std::move(indices);
  coarse->markChanged();
  // What shows is how far the surface moved in or out, not along itself: the error is the furthest a
  // vertex moved along its normal, doubled for the flats that the coarse faces cut between vertices.
  for (std::size_t i = 0; i < mesh.positions.size(); ++i)
    out.error = std::max(out.error, 2 * std::abs(glm::dot(mesh.positions[i] - coarse->positions[clusterOf[i]], mesh.normals[i])));
  out.mesh = std::move(coarse);
  return out;
}

CoarseMesh simplifyMesh(const Mesh& mesh) {
  for (int cells : {8, 6, 4})
    if (CoarseMesh coarse = simplifyMesh(mesh, cells); coarse.mesh) {
      for (int fewer : {cells / 2, 2})
        if (CoarseMesh next = simplifyMesh(*coarse.mesh, std::max(fewer, 2)); next.mesh) {
          next.error += coarse.error;
          coarse.coarser = std::make_shared<const CoarseMesh>(std::move(next));
          break;
        }
      return coarse;
    }
  return {};
}

}  // namespace eng
