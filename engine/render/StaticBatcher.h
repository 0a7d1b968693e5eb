// Merges static mesh renderers into one mesh per batch key and ground patch, rebuilt only when a
// member changes (comes, goes, moves, or its mesh or material changes).
#pragma once

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "engine/render/BatchKey.h"
#include "engine/render/Bounds.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/MeshSimplifier.h"

namespace eng {

class MeshRenderer;
class Mesh;
class Material;
class Texture;

class StaticBatcher {
 public:
  /// Coarse copies a member can have: near and far.
  static constexpr int kCoarseLevels = 2;
  struct Member {
    const MeshRenderer* renderer = nullptr;
    std::uint64_t meshId = 0, meshRevision = 0, materialId = 0, materialRevision = 0;
    Mat4 world{1.0f};
    bool operator==(const Member&) const = default;
  };
  /// The triangles of a chunk that face one of the six axis directions, within an angle: a group the
  /// camera sees only from its back can be skipped whole. Each direction has a tight group (flat faces
  /// along the axis) and a wide one (the rest), so that curved surfaces do not spoil the flat ones.
  struct FacingGroup {
    std::uint32_t first = 0, count = 0;
    Vec3 axis{0};
    /// Sine of the widest angle between the axis and a face normal of the group.
    float spread = 0;
    Bounds bounds;
  };
  struct Chunk {
    BatchKey key;
    std::shared_ptr<Texture> texture;
    Bounds bounds;
    GpuMesh gpu;
    std::vector<Member> members;
    std::array<FacingGroup, 12> groups;
    /// Where the coarse copies' triangles start in the GPU's buffer; the facing groups cover only what
    /// comes before.
    std::uint32_t coarseFirst = 0;
    /// For culling on the CPU, the triangles by member and level (fine, then each coarse copy): their
    /// indices and planes (normal, distance). Member k's triangles at level l are those from
    /// memberStart[k * (kCoarseLevels + 1) + l] up to the next start.
    std::vector<std::uint32_t> indices;
    std::vector<Vec4> planes;
    std::vector<std::uint32_t> memberStart;
    /// Per member: its world bounds, and how far its coarse copies stray in metres (0: it has none).
    std::vector<Bounds> memberBounds;
    std::vector<std::array<float, kCoarseLevels>> memberError;
    /// The view the GPU's index list was last cut down for.
    Mat4 culledFor{std::numeric_limits<float>::quiet_NaN()};
    float culledPixelsPerMetre = 0;
  };
  /// Where a camera stands and what it sees, for cutting a chunk's triangles down on the CPU.
  struct CullView {
    Vec3 eye{0.0f};
    Vec3 forward{0, 0, 1};
    bool orthographic = false;
    Mat4 viewProjection{1.0f};
    /// Screen pixels covered by one metre at one metre's distance; 0 keeps every member fine.
    float pixelsPerMetre = 0;
  };

  /// A member far enough away that its coarse copy strays by less than this many pixels is drawn coarse.
  static constexpr float kCoarsePixels = 2.0f;
  static constexpr int kLevelShift = 30;
  static constexpr std::uint32_t kMemberMask = (1u << kLevelShift) - 1;

  /// Side of the square ground patches that batches are cut into, in metres (keeps culling useful).
  static constexpr float kCellSize = 48;

  /// Brings the chunks up to date. Renderers with transparent materials are not batched; they are
  /// returned for the transparent pass.
  void update(const std::vector<MeshRenderer*>& statics, std::uint64_t worldSerial, std::vector<MeshRenderer*>& transparent);
  const std::vector<std::unique_ptr<Chunk>>& chunks() const { return chunks_; }
  /// Cuts the chunk's GPU index list down to the triangles that face the eye, of members in view, far
  /// ones from their coarse copies (software rasterisers pay for every triangle they are sent, back
  /// faces and off-screen ones too), nearest members first so that what they hide is never shaded.
  /// Nothing to do while the view stays put.
  static void cullForView(Chunk& chunk, const CullView& view);
  /// Whether every triangle of the group faces away from an eye anywhere in front of it (a
  /// perspective camera at eye, or an orthographic one looking along forward).
  static bool facesAway(const FacingGroup& g, const Vec3& eye, const Vec3& forward, bool orthographic);
  /// The mesh's coarse copy (its mesh empty when it has none), made once per mesh revision and shared by
  /// every renderer and every batcher that uses the mesh; kept while the mesh lives.
  static const CoarseMesh& coarseOf(const std::shared_ptr<Mesh>& mesh);
  /// Whether the mesh's coarse copy is made for its current revision.
  static bool hasCoarse(const Mesh& mesh);
  /// Number of chunk rebuilds so far (tests and benchmarks watch it).
  int rebuilds() const { return rebuilds_; }

 private:
  void build(Chunk& chunk);
  static void sortByFacing(Chunk& chunk, const std::vector<Vertex3D>& vertices, std::vector<std::uint32_t>& indices,
                           std::vector<std::uint32_t>& members);
  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<Member> lastMembers_;
  std::vector<MeshRenderer*> lastTransparent_;
  std::uint64_t serial_ = 0;
  int rebuilds_ = 0;
};

}  // namespace eng
