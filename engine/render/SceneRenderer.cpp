// The 3D passes of a frame.
#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/image/ColorByte.h"
#include "engine/image/Sprite.h"
#include "engine/render/BatchKey.h"
#include "engine/render/BlendState.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderPrograms.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

namespace {
// Stands in for a renderer without a material. Being static, it outlives the bare pointers that
// the visible lists keep to it.
const std::shared_ptr<Material>& fallbackMaterial() {
  static const std::shared_ptr<Material> m = Material::create();
  return m;
}

// Positions and normals are stored as given. The merged streams are drawn with an identity model
// matrix, so callers pass them in world space.
Vertex3D makeVertex(const Vec3& p, const Vec3& n, const Vec2& uv, const Vec4& c) {
  Vertex3D v;
  v.position = p;
  v.normal = n;
  v.uv = uv;
  for (int k = 0; k < 4; ++k) v.color[k] = colorByte(c[k]);
  return v;
}

/// Whether the sun's disc or glow adds as much as half a step of an 8-bit colour anywhere in a view
/// (looking along forward, reaching tanX and tanY to the sides); elsewhere the sky needs no sun at all.
bool sunGlowReaches(const Vec3& toSun, const Vec3& sunColor, const Vec3& forward, float tanX, float tanY) {
  // The strongest channel decides. If this comes to 0.5, the glow drops to half a step where the
  // cosine is (0.00196 / 0.5)^0.1, about 0.575, so it reaches some 55 degrees from the sun.
  const float brightest = std::max({sunColor.r, sunColor.g, sunColor.b}) * shaders::kSunGlow;
  constexpr float kHalfStep = 0.5f / 255;
  // Besides saving work, this keeps the ratio below 1, where the arc cosine is defined, and avoids
  // dividing by zero when there is no sun colour.
  if (brightest <= kHalfStep) return false;
  // The glow falls off as the tenth power of the cosine from the sun; the disc lies well inside.
  const float reach = std::acos(std::pow(kHalfStep / brightest, 0.1f));
  // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; hence
  // the clamp.
  const float sunAngle = std::acos(std::clamp(glm::dot(glm::normalize(toSun), glm::normalize(forward)), -1.0f, 1.0f));
  // The angle from the middle of the view to its corner, so the view is treated as a cone round
  // the whole rectangle. With both tangents 1 it is about 55 degrees.
  const float viewAngle = std::atan(std::sqrt(tanX * tanX + tanY * tanY));
  return sunAngle - viewAngle < reach;
}

// first counts indices, while GL wants a byte offset into the bound index buffer: index 6 is byte
// 24. The caller binds the vertex array beforehand.
void drawElements(std::uint32_t first, std::uint32_t count) {
  glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT, reinterpret_cast<void*>(std::uintptr_t(first) * 4));
}
}  // namespace

// What the passes of one camera share, worked out once by viewOf. The settings pointer is borrowed
// from the render world, so a View is not kept beyond the camera's drawing.
struct SceneRenderer::View {
  Mat4 view;
  Mat4 viewProj;
  Vec3 cameraPos;
  Vec3 cameraForward;
  bool orthographic;
  /// Screen pixels a metre covers at a metre's distance; 0: draw everything at full detail.
  float pixelsPerMetre;
  // Unit vector along which the light travels; the sun itself lies the opposite way, which is why
  // drawSky negates it.
  Vec3 lightDir;
  Vec3 lightColor;
  const RenderSettings* settings;
};

SceneRenderer::SceneRenderer(GpuResources& resources, const RenderPrograms& programs, FrameStats& stats)
    : resources_(resources), programs_(programs), stats_(stats), emptyVao_(makeVertexArray()) {}

// Draws the scene's cameras one after another into the bound target, which the caller has cleared.
// pixelShare is the target's area over the screen's: at half the width and height it is 0.25, and
// a flush then waits for four times as many triangles.
void SceneRenderer::draw(Scene& scene, Vec2 fb, float pixelShare) {
  RenderWorld* world = scene.findSystem<RenderWorld>();
  if (!world) return;
  // Each flush wakes every rasteriser thread; with fewer pixels a triangle, fewer flushes are worth it.
  flushTriangles_ = long(float(kFlushTriangles) / std::clamp(pixelShare, 0.01f, 1.0f));
  // Refilled by the update below and read by gatherVisible for each camera, so both steps come
  // before the camera loop. Clearing drops last frame's pointers.
  transparentStatics_.clear();
  statics_.update(world->staticRenderers(), world->serial(), transparentStatics_);
  // A copy is sorted by the depths as they are now, leaving the world's own list alone; the stable
  // sort keeps that list's order between cameras of equal depth.
  std::vector<Camera*> cameras = world->cameras();
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // The frame starts cleared, so the first camera need not clear the depth buffer again.
  bool fresh = true;
  for (Camera* c : cameras) {
    drawCamera(*world, *c, fb, fresh);
    fresh = false;
  }
  // Each camera leaves its own viewport and scissor rectangle behind, which would confine whatever
  // is drawn next.
  glViewport(0, 0, GLsizei(fb.x), GLsizei(fb.y));
  glDisable(GL_SCISSOR_TEST);
  // What follows (the UI) is binned while the world is drawn.
  if (softwareCulling_) flushSent(0, true);
}

void SceneRenderer::flushSent(long triangles, bool now) {
  // A software rasteriser starts drawing only what it was sent before a flush; until then its threads wait
  // while this thread works out the geometry of the rest of the frame. Flushing every few thousand
  // triangles lets both go on at once.
  unflushed_ += triangles;
  // The count carries over from chunk to chunk and from camera to camera. The forced flush at the
  // end of draw sets it back to zero.
  if (!now && unflushed_ < flushTriangles_) return;
  glFlush();
  unflushed_ = 0;
}

// Puts the program in use and gives it what stays the same for a whole camera. It comes before the
// per-object values, which are set on the same program.
void SceneRenderer::setFrameUniforms(const ShaderProgram& p, const View& v) const {
  const RenderSettings& s = *v.settings;
  p.use();
  p.set("uViewProj", v.viewProj);
  p.set("uCameraPos", v.cameraPos);
  p.set("uCameraForward", v.cameraForward);
  p.set("uLightDir", v.lightDir);
  p.set("uLightColor", v.lightColor);
  p.set("uAmbientSky", Vec3(s.ambientSkyColor));
  p.set("uAmbientGround", Vec3(s.ambientGroundColor));
  p.set("uFogColor", Vec3(s.fogColor));
  // Start, end and an on/off switch in one vector: the default settings give (60, 320, 1), and
  // with fog off the last figure is 0.
  p.set("uFog", Vec3(s.fogStart, s.fogEnd, s.fog ? 1.0f : 0.0f));
  p.set("uMainTex", 0);
}

// baked means that the vertices already carry the material's colour and final texture coordinates.
// Both uniforms are then neutral, or the tint would be applied twice.
void SceneRenderer::setMaterialUniforms(const ShaderProgram& p, const Material& m, const Mat4& world, bool baked) {
  p.set("uModel", world);
  // The inverse transpose keeps normals at right angles to a surface that is scaled unevenly:
  // scaling x by 2 turns the normal (1, 1, 0) into (0.5, 1, 0), to be normalised later.
  p.set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(world))));
  p.set("uColor", baked ? Vec4(1) : m.color());
  p.set("uUvTransform", baked ? Vec4(1, 1, 0, 0) : Vec4(m.textureScale(), m.textureOffset()));
  p.set("uSmoothness", m.smoothness());
  p.set("uAdditive", m.blendMode() == BlendMode::Additive ? 1.0f : 0.0f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, resources_.texture(m.mainTexture()));
}

// The order matters. drawStatics sets the depth, culling and blending state that drawOpaque relies
// on; the sky then fills the pixels left empty, and the blended passes come last because they mix
// with what is already there.
void SceneRenderer::drawCamera(RenderWorld& world, Camera& camera, Vec2 fb, bool fresh) {
  const Rect& vp = camera.viewport;
  const GLint x = GLint(std::lround(vp.x * fb.x)), y = GLint(std::lround(vp.y * fb.y));
  const GLsizei w = GLsizei(std::lround(vp.width * fb.x)), h = GLsizei(std::lround(vp.height * fb.y));
  // An empty viewport has nothing to show, and a height of 0 would break the aspect ratio below.
  if (w <= 0 || h <= 0) return;
  clearViewport(camera, x, y, w, h, fresh);
  const View v = viewOf(world, camera, w, h);
  const Frustum frustum(v.viewProj);
  std::vector<Visible> opaque, transparent;
  gatherVisible(world, v, frustum, opaque, transparent);
  drawStatics(v, camera, frustum);
  drawOpaque(v, opaque);
  if (camera.clearFlags == Camera::ClearFlags::Sky) drawSky(v, world, camera, float(w) / float(h));
  drawBlobs(v, world);
  drawTransparent(v, world, transparent);
  glBindVertexArray(0);
}

// SolidColor clears colour and depth even on a fresh frame, as the background is the camera's own.
// Nothing keeps both, so this camera's objects are still hidden by those of earlier ones. Other
// modes clear only the depth, and only after the first camera.
void SceneRenderer::clearViewport(const Camera& camera, int x, int y, int w, int h, bool fresh) {
  glViewport(x, y, w, h);
  glScissor(x, y, w, h);
  // glClear ignores the viewport but obeys the scissor, so without it a small camera would wipe
  // the whole target.
  glEnable(GL_SCISSOR_TEST);
  // glClear also obeys the depth mask, which drawSky leaves off for the camera before.
  glDepthMask(GL_TRUE);
  if (camera.clearFlags == Camera::ClearFlags::SolidColor) {
    const Vec4& c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearFlags != Camera::ClearFlags::Nothing && !fresh) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
}

SceneRenderer::View SceneRenderer::viewOf(RenderWorld& world, Camera& camera, int w, int h) const {
  View v;
  v.view = camera.viewMatrix();
  v.viewProj = camera.projectionMatrix(float(w) / float(h)) * v.view;
  v.cameraPos = camera.transform().position();
  v.cameraForward = camera.transform().forward();
  v.orthographic = camera.orthographic;
  // Height over twice the tangent of half the field of view: 720 pixels at 90 degrees give 360, so
  // a metre seen from 10 metres covers 36 pixels. The clamp keeps the tangent away from 0 and from
  // the pole at 180 degrees. The 0 of the other cases also keeps drawOpaque from looking for
  // coarse copies.
  v.pixelsPerMetre = camera.orthographic || !coarseCopies_ || !softwareCulling_
                         ? 0.0f
                         : float(h) / (2 * std::tan(glm::radians(std::clamp(camera.fieldOfView, 1e-3f, 179.0f)) * 0.5f));
  v.settings = &world.settings;
  if (Light* sun = world.sun()) {
    v.lightDir = glm::normalize(sun->direction());
    v.lightColor = Vec3(sun->color) * sun->intensity;
  } else {
    // With no light the direction is still a proper unit vector, so the calculations that use it
    // hold, while the black colour makes it add nothing.
    v.lightDir = glm::normalize(Vec3(0.3f, -1, 0.4f));
    v.lightColor = Vec3(0);
  }
  return v;
}

// Collects what this camera sees and that is not in a static batch: dynamic renderers, and static
// ones with transparent materials, which need sorting by depth one by one. Opaque statics are left
// to drawStatics.
void SceneRenderer::gatherVisible(RenderWorld& world, const View& v, const Frustum& frustum,
                                  std::vector<Visible>& opaque, std::vector<Visible>& transparent) {
  const Mat4& view = v.view;
  auto consider = [&](const MeshRenderer* r) {
    MeshFilter* f = r->filter();
    if (!f || !f->mesh() || f->mesh()->indices.empty()) return;
    const Material* m = r->material() ? r->material().get() : fallbackMaterial().get();
    const Mat4 worldMatrix = r->transform().localToWorldMatrix();
    const Bounds b = f->mesh()->bounds().transformed(worldMatrix);
    if (!frustum.intersects(b)) return;
    // The camera looks along negative z in view space, so the sign is turned: a centre at z = -12
    // has depth 12. drawTransparent sorts by this.
    const float depth = -(view * Vec4(b.center(), 1)).z;
    Visible item{r, f->mesh().get(), f->mesh(), m, worldMatrix, depth};
    (m->transparent() ? transparent : opaque).push_back(std::move(item));
  };
  for (const MeshRenderer* r : world.dynamicRenderers()) consider(r);
  for (const MeshRenderer* r : transparentStatics_) consider(r);
}

// Draws the batched static geometry and sets the state for opaque drawing, which stays in force
// for drawOpaque. Chunks are ordered by distance only within a program, as the loops go through
// the four programs one by one to save switches.
void SceneRenderer::drawStatics(const View& v, const Camera& camera, const Frustum& frustum) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Clockwise triangles are the front ones here; the test by hand in drawOpaque has to agree with
  // this.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  // Static batches. On a software rasteriser they are cut down to what this view shows first.
  StaticBatcher::CullView cull;
  cull.eye = v.cameraPos;
  cull.forward = v.cameraForward;
  cull.orthographic = camera.orthographic;
  cull.viewProjection = v.viewProj;
  cull.pixelsPerMetre = v.pixelsPerMetre;
  // Nearest patches first: the depth test then skips the pixels of what they hide.
  std::vector<std::pair<float, StaticBatcher::Chunk*>> chunks;
  for (const auto& chunk : statics_.chunks()) {
    const Bounds& b = chunk->bounds;
    // Clamping the eye to the box gives the box's nearest point, so the distance is 0 inside it;
    // from x = 0 to a box spanning 5 to 9 it is 5. An orthographic camera sees along parallel
    // lines, so depth along its direction counts instead.
    const float d = camera.orthographic ? glm::dot(b.center() - v.cameraPos, v.cameraForward)
                                        : glm::length(glm::clamp(v.cameraPos, b.min, b.max) - v.cameraPos);
    chunks.emplace_back(d, chunk.get());
  }
  std::stable_sort(chunks.begin(), chunks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (ShaderKind kind : {ShaderKind::Lit, ShaderKind::Unlit})
    for (bool textured : {false, true}) {
      const ShaderProgram& p = programs_.mesh(kind, textured);
      bool set = false;
      for (const auto& [distance, chunk] : chunks) {
        // The chunk's own triangles, not what the GPU holds: on a software rasteriser that is what the
        // last view kept, and a view that kept nothing must not keep the next one from looking again.
        if (chunk->key.kind != kind || (chunk->texture != nullptr) != textured || chunk->indices.empty() ||
            !frustum.intersects(chunk->bounds))
          continue;
        // Done at the first chunk that passes, so a program with nothing to draw costs no
        // uniforms.
        if (!set) {
          setFrameUniforms(p, v);
          set = true;
        }
        // A chunk's vertices are already in world space with colour and texture coordinates worked
        // in, so these uniforms are neutral; smoothness and texture are what still differ between
        // chunks.
        p.set("uModel", Mat4(1.0f));
        p.set("uNormalMatrix", glm::mat3(1.0f));
        p.set("uColor", Vec4(1));
        p.set("uUvTransform", Vec4(1, 1, 0, 0));
        p.set("uSmoothness", chunk->key.smoothness);
        p.set("uAdditive", 0.0f);
        if (textured) {
          glActiveTexture(GL_TEXTURE0);
          glBindTexture(GL_TEXTURE_2D, resources_.texture(chunk->texture));
        }
        drawChunk(*chunk, v, cull, frustum, camera.orthographic);
      }
    }
}

void SceneRenderer::drawChunk(StaticBatcher::Chunk& chunk, const View& v, const StaticBatcher::CullView& cull,
                              const Frustum& frustum, bool orthographic) {
  if (softwareCulling_) {
    // Refills the chunk's GPU indices with what this view keeps, so it has to run again for each
    // camera and before the count is read. The count may come out as 0.
    StaticBatcher::cullForView(chunk, cull);
    chunk.gpu.bind();
    if (chunk.gpu.indexCount() == 0) return;
    drawElements(0, chunk.gpu.indexCount());
    stats_.count(chunk.gpu.indexCount() / 3);
    flushSent(chunk.gpu.indexCount() / 3, false);
    return;
  }
  chunk.gpu.bind();
  // Groups of faces turned away from the camera are left out; neighbouring groups that stay go in one
  // call.
  std::uint32_t runFirst = 0, runCount = 0;
  // Runs rely on the groups lying one after another in the index buffer. With four groups of 30
  // indices and the third turned away, the draws are 60 indices from 0 and 30 from 90.
  for (const StaticBatcher::FacingGroup& g : chunk.groups) {
    const bool skip = StaticBatcher::facesAway(g, v.cameraPos, v.cameraForward, orthographic) ||
                      (g.count && !frustum.intersects(g.bounds));
    if (!skip && g.count) {
      if (runCount == 0) runFirst = g.first;
      runCount = g.first + g.count - runFirst;
      continue;
    }
    // An empty group takes up no indices, so it does not break a run.
    if (g.count == 0) continue;
    if (runCount) {
      drawElements(runFirst, runCount);
      stats_.count(runCount / 3);
      runCount = 0;
    }
  }
  // The loop draws a run only when a skipped group ends it; one that reaches the last group is
  // still open here.
  if (runCount) {
    drawElements(runFirst, runCount);
    stats_.count(runCount / 3);
  }
}

void SceneRenderer::drawSky(const View& v, RenderWorld& world, const Camera& camera, float aspect) {
  // Drawn after the opaque world at the far plane, so that only the pixels it left empty are shaded.
  const RenderSettings& s = world.settings;
  const Transform& t = camera.transform();
  // With a tangent of 0 the side vectors vanish, so an orthographic view sees the sky in one
  // direction across the whole picture.
  const float tanHalf = camera.orthographic ? 0.0f : std::tan(glm::radians(std::clamp(camera.fieldOfView, 1e-3f, 179.0f)) * 0.5f);
  // Black when there is no light or the glow is off; sunGlowReaches then answers false and the
  // program without a sun is chosen.
  const Vec3 sunColor = world.sun() && s.sunGlow ? v.lightColor : Vec3(0);
  const ShaderProgram& p =
      sunGlowReaches(-v.lightDir, sunColor, t.forward(), tanHalf * aspect, tanHalf) ? programs_.sky : programs_.skyWithoutSun;
  p.use();
  // The vectors reach from the middle of the view to its edges one unit ahead: at 90 degrees and
  // 16:9, uUp has length 1 and uRight about 1.78.
  p.set("uRight", t.right() * (tanHalf * aspect));
  p.set("uUp", t.up() * tanHalf);
  p.set("uForward", t.forward());
  p.set("uTop", Vec3(s.skyTopColor));
  p.set("uHorizon", Vec3(s.skyHorizonColor));
  p.set("uGround", Vec3(s.skyGroundColor));
  p.set("uSunDir", v.lightDir);
  p.set("uSunColor", sunColor);
  glEnable(GL_DEPTH_TEST);
  // The sky lies exactly at the depth the buffer was cleared to, so a strict less-than test would
  // reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  // Stays off on return, which suits the blended passes after it; clearViewport turns it on again
  // for the next camera.
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(emptyVao_.get());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  stats_.count(1);
  glEnable(GL_CULL_FACE);
}

// Merges small meshes on the CPU into world-space streams to save draw calls, then draws the
// others from their own GPU buffers. Depth, culling and blending are as drawStatics left them.
void SceneRenderer::drawOpaque(const View& v, const std::vector<Visible>& items) {
  // Small meshes are merged per batch key into one stream; big ones are drawn alone.
  struct Group {
    std::shared_ptr<Texture> texture;
    std::uint32_t first = 0, count = 0;
  };
  std::map<BatchKey, std::vector<const Visible*>> keyed;
  std::vector<const Visible*> alone;
  for (const Visible& it : items) {
    if (it.mesh->vertexCount() > kDynamicBatchVertices || !it.mesh->valid()) {
      alone.push_back(&it);
      continue;
    }
    // Only what cannot be stored in a vertex goes into the key. Tint and texture transform are
    // worked into the vertices, so materials that differ in nothing else share a draw. Texture id
    // 0 stands for no texture.
    BatchKey key;
    key.kind = it.material->traits().kind;
    key.textureId = it.material->mainTexture() ? it.material->mainTexture()->id() : 0;
    key.smoothness = it.material->smoothness();
    keyed[key].push_back(&it);
  }
  std::vector<Vertex3D> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<std::pair<BatchKey, Group>> groups;
  for (auto& [key, list] : keyed) {
    Group g;
    g.first = std::uint32_t(indices.size());
    for (const Visible* it : list) {
      const Material& m = *it->material;
      // Far away, a curved mesh is merged from its coarse copy, as static ones are drawn.
      const Mesh* chosen = it->mesh;
      if (v.pixelsPerMetre > 0) {
        const CoarseMesh* coarse = &statics_.coarseOf(it->meshRef);
        if (coarse->mesh) {
          const Bounds b = it->mesh->bounds().transformed(it->world);
          // Measured to the nearest point of the box, so a large object is judged by its closest
          // part. From inside the box it is 0 and no coarse copy passes the test below.
          const float distance = glm::length(glm::clamp(v.cameraPos, b.min, b.max) - v.cameraPos);
          // The longest column of the matrix is the greatest scale along an axis; the copy's error
          // is measured in mesh units and grows by at most about that much.
          const float stretch = std::max({glm::length(Vec3(it->world[0])), glm::length(Vec3(it->world[1])), glm::length(Vec3(it->world[2]))});
          // Goes on to ever coarser copies, and the last that passes wins. An error of 0.02 at
          // stretch 2 and 360 pixels per metre gives 14.4, so that copy is taken once
          // kCoarsePixels times the distance exceeds 14.4.
          for (; coarse && coarse->mesh; coarse = coarse->coarser.get())
            if (coarse->error * stretch * v.pixelsPerMetre < StaticBatcher::kCoarsePixels * distance) chosen = coarse->mesh.get();
        }
      }
      const Mesh& mesh = *chosen;
      g.texture = m.mainTexture();
      const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(it->world)));
      const Vec4 tint = m.color();
      // Mesh indices count from 0, so they are shifted by the vertices already in the stream:
      // after 24 vertices, index 5 becomes 29.
      const std::uint32_t base = std::uint32_t(vertices.size());
      for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vec3 n = nm * mesh.normals[i];
        // A normal of length 0 cannot be normalised, so up is used in its place.
        const float len = glm::length(n);
        vertices.push_back(makeVertex(Vec3(it->world * Vec4(mesh.positions[i], 1)), len > 0 ? n / len : Vec3(0, 1, 0),
                                      mesh.uvs[i] * m.textureScale() + m.textureOffset(),
                                      (mesh.colors.empty() ? Vec4(1) : mesh.colors[i]) * tint));
      }
      if (!softwareCulling_) {
        for (std::uint32_t i : mesh.indices) indices.push_back(base + i);
        continue;
      }
      // Drops back faces before the rasteriser sees them. For (0,0,0), (0,0,1), (1,0,1) the cross
      // product is (0,1,0): an eye at height 5 gives 5 and keeps the triangle, one at -5 drops it.
      // Triangles without area give 0 and go too.
      for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t a = base + mesh.indices[t], b = base + mesh.indices[t + 1], c = base + mesh.indices[t + 2];
        const Vec3 pa = vertices[a].position;
        const Vec3 n = glm::cross(vertices[b].position - pa, vertices[c].position - pa);
        const float side = v.orthographic ? -glm::dot(n, v.cameraForward) : glm::dot(n, v.cameraPos - pa);
        if (side > 0) indices.insert(indices.end(), {a, b, c});
      }
    }
    g.count = std::uint32_t(indices.size()) - g.first;
    groups.emplace_back(key, std::move(g));
  }
  if (!indices.empty()) {
    dynamicStream_.upload(vertices, indices, true);
    dynamicStream_.bind();
    for (ShaderKind kind : {ShaderKind::Lit, ShaderKind::Unlit})
      for (bool textured : {false, true}) {
        const ShaderProgram& p = programs_.mesh(kind, textured);
        bool set = false;
        for (const auto& [key, g] : groups) {
          if (key.kind != kind || (g.texture != nullptr) != textured) continue;
          if (!set) {
            setFrameUniforms(p, v);
            p.set("uModel", Mat4(1.0f));
            p.set("uNormalMatrix", glm::mat3(1.0f));
            p.set("uColor", Vec4(1));
            p.set("uUvTransform", Vec4(1, 1, 0, 0));
            p.set("uAdditive", 0.0f);
            set = true;
          }
          p.set("uSmoothness", key.smoothness);
          if (textured) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, resources_.texture(g.texture));
          }
          drawElements(g.first, g.count);
          stats_.count(g.count / 3);
        }
      }
  }
  // These keep their mesh's own vertices, so matrix, colour and texture transform go in as
  // uniforms, one draw each.
  for (const Visible* it : alone) {
    const GpuMesh* gpu = resources_.mesh(it->meshRef);
    if (!gpu || gpu->indexCount() == 0) continue;
    const ShaderProgram& p = programs_.mesh(it->material->traits().kind, it->material->mainTexture() != nullptr);
    setFrameUniforms(p, v);
    setMaterialUniforms(p, *it->material, it->world, false);
    gpu->bind();
    drawElements(0, gpu->indexCount());
    stats_.count(gpu->indexCount() / 3);
  }
}

// Lays a flat black quad under each blob shadow and draws them in one call after the opaque world,
// so that they darken what is already there.
void SceneRenderer::drawBlobs(const View& v, RenderWorld& world) {
  if (world.blobShadows().empty()) return;
  std::vector<Vertex3D> vertices;
  std::vector<std::uint32_t> indices;
  for (const BlobShadow* b : world.blobShadows()) {
    const Transform& t = b->transform();
    const Vec3 centre = t.position() + Vec3(0, 0.03f, 0);
    Vec3 fwd = t.forward();
    // The quad turns with the object but stays level. An object facing straight up or down has no
    // direction left on the ground, so +z is used.
    fwd.y = 0;
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : Vec3(0, 0, 1);
    const Vec3 right(fwd.z, 0, -fwd.x);
    const Vec3 hx = right * (b->size.x * 0.5f), hz = fwd * (b->size.y * 0.5f);
    const Vec4 c(0, 0, 0, std::clamp(b->opacity, 0.0f, 1.0f));
    const std::uint32_t base = std::uint32_t(vertices.size());
    vertices.push_back(makeVertex(centre - hx - hz, {0, 1, 0}, {0, 0}, c));
    vertices.push_back(makeVertex(centre - hx + hz, {0, 1, 0}, {0, 1}, c));
    vertices.push_back(makeVertex(centre + hx + hz, {0, 1, 0}, {1, 1}, c));
    vertices.push_back(makeVertex(centre + hx - hz, {0, 1, 0}, {1, 0}, c));
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  blobStream_.upload(vertices, indices, true);
  const ShaderProgram& p = programs_.blob;
  p.use();
  p.set("uViewProj", v.viewProj);
  p.set("uCameraPos", v.cameraPos);
  p.set("uCameraForward", v.cameraForward);
  p.set("uFog", Vec3(v.settings->fogStart, v.settings->fogEnd, v.settings->fog ? 1.0f : 0.0f));
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  applyBlend(BlendMode::AlphaBlend);
  // Together with the small lift above, pulling the quads towards the camera keeps them from
  // flickering against the ground they lie on.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -1);
  blobStream_.bind();
  drawElements(0, std::uint32_t(indices.size()));
  stats_.count(long(indices.size() / 3));
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::drawTransparent(const View& v, RenderWorld& world, std::vector<Visible>& meshes) {
  // Sprites become quads in one stream; meshes and sprites are then drawn far to near together.
  struct Item {
    float depth;
    const Visible* mesh = nullptr;
    std::uint32_t first = 0;  // sprite quad's first index
    const Material* material = nullptr;
    std::shared_ptr<Texture> texture;
  };
  std::vector<Item> items;
  for (const Visible& m : meshes) items.push_back({m.depth, &m, 0, m.material, nullptr});
  std::vector<Vertex3D> vertices;
  std::vector<std::uint32_t> indices;
  const Frustum frustum(v.viewProj);
  for (const SpriteRenderer* s : world.spriteRenderers()) {
    if (!s->sprite) continue;
    const Sprite& sp = *s->sprite;
    const Mat4 m = s->transform().localToWorldMatrix();
    const Vec2 size = sp.size();
    // The pivot is a fraction of the size: (0.5, 0) on a 2 by 3 sprite gives corners from (-1, 0)
    // to (1, 3), so it stands on its origin.
    const Vec2 lo = -sp.pivot() * size, hi = lo + size;
    const Vec3 corners[4] = {Vec3(m * Vec4(lo.x, lo.y, 0, 1)), Vec3(m * Vec4(lo.x, hi.y, 0, 1)),
                             Vec3(m * Vec4(hi.x, hi.y, 0, 1)), Vec3(m * Vec4(hi.x, lo.y, 0, 1))};
    Bounds b;
    for (const Vec3& c : corners) b.encapsulate(c);
    if (!frustum.intersects(b)) continue;
    const Rect uv = sp.uvRect();
    float u0 = uv.xMin(), u1 = uv.xMax(), v0 = uv.yMin(), v1 = uv.yMax();
    // Only the texture coordinates are swapped, so a flipped sprite keeps its place and its pivot.
    if (s->flipX) std::swap(u0, u1);
    if (s->flipY) std::swap(v0, v1);
    const Material* mat = s->material ? s->material.get() : SpriteRenderer::defaultMaterial().get();
    const Vec4 c = s->color * mat->color();
    const Vec3 n = glm::normalize(Vec3(m * Vec4(0, 0, -1, 0)));
    const std::uint32_t base = std::uint32_t(vertices.size());
    vertices.push_back(makeVertex(corners[0], n, {u0, v0}, c));
    vertices.push_back(makeVertex(corners[1], n, {u0, v1}, c));
    vertices.push_back(makeVertex(corners[2], n, {u1, v1}, c));
    vertices.push_back(makeVertex(corners[3], n, {u1, v0}, c));
    const std::uint32_t first = std::uint32_t(indices.size());
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    const float depth = -(v.view * Vec4(b.center(), 1)).z;
    items.push_back({depth, nullptr, first, mat, sp.texture()});
  }
  if (items.empty()) return;
  // Blending needs the farthest first. At equal depth the stable sort keeps meshes before sprites
  // and sprites in the world's order.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.depth > b.depth; });
  if (!indices.empty()) spriteStream_.upload(vertices, indices, true);
  // Transparent things are still hidden by the opaque world, but do not write depth, so that they
  // cannot cut holes in one another.
  glDepthMask(GL_FALSE);
  for (std::size_t i = 0; i < items.size();) {
    const Item& it = items[i];
    // A mesh samples its material's texture, a sprite its own.
    const bool textured = it.mesh ? it.material->mainTexture() != nullptr : it.texture != nullptr;
    const ShaderProgram& p = programs_.mesh(it.material->traits().kind, textured);
    setFrameUniforms(p, v);
    applyBlend(it.material->blendMode());
    if (it.mesh) {
      const GpuMesh* gpu = resources_.mesh(it.mesh->meshRef);
      // Moved on before the checks, as the continue below would otherwise come back to the same
      // item for ever.
      ++i;
      if (!gpu || gpu->indexCount() == 0) continue;
      glEnable(GL_CULL_FACE);
      setMaterialUniforms(p, *it.material, it.mesh->world, false);
      gpu->bind();
      drawElements(0, gpu->indexCount());
      stats_.count(gpu->indexCount() / 3);
      continue;
    }
    // A run of sprites with the same texture and material goes in one draw (their quads are in order).
    std::size_t j = i + 1;
    std::uint32_t count = 6;
    // The quads were written before sorting, so neighbours here may lie apart in the stream. First
    // indices 0, 6, 18 give one draw of 12 indices and another for the third sprite.
    while (j < items.size() && !items[j].mesh && items[j].material == it.material && items[j].texture == it.texture &&
           items[j].first == it.first + count) {
      count += 6;
      ++j;
    }
    // A sprite shows from both sides.
    glDisable(GL_CULL_FACE);
    setMaterialUniforms(p, *it.material, Mat4(1.0f), true);
    // setMaterialUniforms has just bound the material's texture to unit 0, so the sprite's own has
    // to replace it afterwards.
    glBindTexture(GL_TEXTURE_2D, resources_.texture(it.texture));
    spriteStream_.bind();
    drawElements(it.first, count);
    stats_.count(count / 3);
    i = j;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

}  // namespace eng
