// Bullet's tree of a static triangle mesh, kept between scene loads: building it was the largest part
// of loading a course, and a restart builds the same course again. A tree is shared by every collider
// with the same triangles and dropped when a whole scene went by without using it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <tuple>

#include "engine/core/EngineModule.h"

class btOptimizedBvh;
class btStridingMeshInterface;

namespace eng {

class TriangleBvhCache : public EngineModule {
 public:
  using EngineModule::EngineModule;
  ~TriangleBvhCache() override;

  /// The tree for these triangles (vertices as x, y, z floats; indices three a triangle), built from
  /// mesh, whose data they are, the first time it is asked for. aabbMin/Max are the mesh's bounds.
  std::shared_ptr<btOptimizedBvh> treeFor(std::span<const float> vertices, std::span<const int> indices,
                                          btStridingMeshInterface& mesh, const float aabbMin[3], const float aabbMax[3]);
  void sceneUnloading(Scene&) override;
  std::size_t size() const { return trees_.size(); }
  int built() const { return built_; }

 private:
  struct Entry {
    std::shared_ptr<btOptimizedBvh> tree;
    bool used = true;
  };
  // (content hash, vertex floats, indices)
  std::map<std::tuple<std::uint64_t, std::size_t, std::size_t>, Entry> trees_;
  int built_ = 0;
};

}  // namespace eng
