// Trees keyed by a hash of the exact triangle data (FNV-1a over 64-bit words) and its sizes.
#include "engine/physics/TriangleBvhCache.h"

#include <btBulletCollisionCommon.h>

#include <cstring>

namespace eng {

namespace {
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t h) {
  // Eight bytes a round, then the tail byte by byte.
  const auto* p = static_cast<const unsigned char*>(data);
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    h = (h ^ word) * 1099511628211ull;
    h ^= h >> 29;
  }
  for (; i < size; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
}  // namespace

TriangleBvhCache::~TriangleBvhCache() = default;

std::shared_ptr<btOptimizedBvh> TriangleBvhCache::treeFor(std::span<const float> vertices, std::span<const int> indices,
                                                          btStridingMeshInterface& mesh, const float aabbMin[3],
                                                          const float aabbMax[3]) {
  std::uint64_t h = hashBytes(vertices.data(), vertices.size_bytes(), 14695981039346656037ull);
  h = hashBytes(indices.data(), indices.size_bytes(), h);
  Entry& e = trees_[{h, vertices.size(), indices.size()}];
  e.used = true;
  if (!e.tree) {
    e.tree = std::make_shared<btOptimizedBvh>();
    e.tree->build(&mesh, true, btVector3(aabbMin[0], aabbMin[1], aabbMin[2]), btVector3(aabbMax[0], aabbMax[1], aabbMax[2]));
    ++built_;
  }
  return e.tree;
}

void TriangleBvhCache::sceneUnloading(Scene&) {
  // What the scene going away used is kept for the next one (a restart loads the same course).
  std::erase_if(trees_, [](const auto& entry) { return !entry.second.used; });
  for (auto& [key, e] : trees_) e.used = false;
}

}  // namespace eng
