// Draws a scene's 3D world for each of its cameras: sky, opaque batches and meshes, blob shadows, then
// transparent meshes and sprites from far to near.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FrameStats.h"
#include "engine/render/GlHandle.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/StaticBatcher.h"

namespace eng {

class Scene;
class RenderWorld;
class Camera;
class GpuResources;
class ShaderProgram;
class MeshRenderer;
class Material;
class Mesh;
class Frustum;
struct RenderPrograms;

class SceneRenderer {
 public:
  SceneRenderer(GpuResources& resources, const RenderPrograms& programs, FrameStats& stats);
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Draws every enabled camera of the scene into a framebuffer of this size; `pixelShare` is that
  /// size's share of the screen's pixels (below 1 when the scene is drawn smaller).
  void draw(Scene& scene, Vec2 framebufferSize, float pixelShare = 1);
  const StaticBatcher& statics() const { return statics_; }
  /// Back faces of batched geometry are dropped on the CPU before drawing: worth it on software
  /// rasterisers, where every triangle sent costs the single-threaded geometry stage.
  void setSoftwareCulling(bool on) { softwareCulling_ = on; }
  bool softwareCulling() const { return softwareCulling_; }
  /// With software culling, static members far enough away are drawn from coarse copies (on by default;
  /// off draws everything at full detail, to compare pictures).
  void setCoarseCopies(bool on) { coarseCopies_ = on; }

  /// Meshes with at most this many vertices are merged on the CPU each frame instead of drawn alone.
  static constexpr std::size_t kDynamicBatchVertices = 900;

 private:
  struct View;
  struct Visible {
    const MeshRenderer* renderer;
    const Mesh* mesh;
    std::shared_ptr<Mesh> meshRef;
    const Material* material;
    Mat4 world;
    float depth;
  };
  void drawCamera(RenderWorld& world, Camera& camera, Vec2 framebufferSize, bool fresh);
  // The stages of one camera's picture, in order.
  void clearViewport(const Camera& camera, int x, int y, int width, int height, bool fresh);
  View viewOf(RenderWorld& world, Camera& camera, int width, int height) const;
  void gatherVisible(RenderWorld& world, const View& v, const Frustum& frustum, std::vector<Visible>& opaque,
                     std::vector<Visible>& transparent);
  /// Batched static geometry, nearest patches first.
  void drawStatics(const View& v, const Camera& camera, const Frustum& frustum);
  void setFrameUniforms(const ShaderProgram& p, const View& v) const;
  void setMaterialUniforms(const ShaderProgram& p, const Material& m, const Mat4& world, bool baked);
  void drawChunk(StaticBatcher::Chunk& chunk, const View& v, const StaticBatcher::CullView& cull, const Frustum& frustum,
                 bool orthographic);
  void drawOpaque(const View& v, const std::vector<Visible>& items);
  void drawSky(const View& v, RenderWorld& world, const Camera& camera, float aspect);
  void drawBlobs(const View& v, RenderWorld& world);
  void drawTransparent(const View& v, RenderWorld& world, std::vector<Visible>& meshes);

  void flushSent(long triangles, bool now);

  GpuResources& resources_;
  const RenderPrograms& programs_;
  FrameStats& stats_;
  StaticBatcher statics_;
  std::vector<MeshRenderer*> transparentStatics_;
  GpuMesh dynamicStream_, spriteStream_, blobStream_;
  GlVertexArray emptyVao_;
  bool softwareCulling_ = false;
  bool coarseCopies_ = true;
  /// Triangles sent since the last flush, and how many make a flush worth it on a software rasteriser.
  long unflushed_ = 0;
  long flushTriangles_ = kFlushTriangles;
  static constexpr long kFlushTriangles = 3000;
};

}  // namespace eng
