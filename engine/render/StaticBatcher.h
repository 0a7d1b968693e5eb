// Merges static mesh renderers into one mesh per batch key and ground patch, rebuilt only when a
// member changes (comes, goes, moves, or its mesh or material changes).
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/render/BatchKey.h"
#include "engine/render/Bounds.h"
#include "engine/render/GpuMesh.h"

namespace eng {

class MeshRenderer;
class Mesh;
class Material;
class Texture;

class StaticBatcher {
 public:
  struct Member {
    const MeshRenderer* renderer = nullptr;
    std::uint64_t meshId = 0, meshRevision = 0, materialId = 0, materialRevision = 0;
    Mat4 world{1.0f};
    bool operator==(const Member&) const = default;
  };
  struct Chunk {
    BatchKey key;
    std::shared_ptr<Texture> texture;
    Bounds bounds;
    GpuMesh gpu;
    std::vector<Member> members;
  };

  /// Side of the square ground patches that batches are cut into, in metres (keeps culling useful).
  static constexpr float kCellSize = 48;

  /// Brings the chunks up to date. Renderers with transparent materials are not batched; they are
  /// returned for the transparent pass.
  void update(const std::vector<MeshRenderer*>& statics, std::uint64_t worldSerial, std::vector<MeshRenderer*>& transparent);
  const std::vector<std::unique_ptr<Chunk>>& chunks() const { return chunks_; }
  /// Number of chunk rebuilds so far (tests and benchmarks watch it).
  int rebuilds() const { return rebuilds_; }

 private:
  void build(Chunk& chunk);
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<Member> lastMembers_;
  std::vector<MeshRenderer*> lastTransparent_;
  std::uint64_t serial_ = 0;
  int rebuilds_ = 0;
};

}  // namespace eng
