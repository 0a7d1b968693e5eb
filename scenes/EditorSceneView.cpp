// The editor's course view: geometry per piece, so a change remakes the changed piece and those after it.
#include "scenes/EditorSceneView.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "editor/EditorSession.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "scenes/CourseBuilder.h"
#include "scenes/CourseItems.h"
#include "scenes/CourseLook.h"
#include "scenes/CourseProps.h"
#include "scenes/CourseRoad.h"
#include "scenes/CustomCourseSlot.h"
#include "scenes/GamePlayWorld.h"
#include "scenes/Scenery.h"

namespace {
using eng::Object;
using eng::Vec3;
using eng::Vec4;
using namespace course;

// Drawn, not collided with: the editor's view only shows the course. Not static either, so that remaking
// one piece does not merge the whole course's batches again.
void flushVisual(eng::Scene& scene, Object& parent, Stretch& s, const char* name) {
  if (!s.any) return;
  Object* o = scene.createObject(name, &parent);
  o->add<eng::MeshFilter>(s.visual.finish(name));
  o->add<eng::MeshRenderer>(paintedMaterial(), false);
  s = Stretch{};
}

const std::shared_ptr<eng::Material>& glowMaterial() {
  static const std::shared_ptr<eng::Material> m = eng::Material::create("Unlit", {1, 1, 1, 1});
  return m;
}

bool sameLook(const CourseLookDef& a, const CourseLookDef& b) {
  return a.time == b.time && a.ground == b.ground && a.surface == b.surface;
}

// A sample part of the way from a to b (for cutting the rails finer).
PathSample between(const PathSample& a, const PathSample& b, float t) {
  PathSample s = a;
  s.position = glm::mix(a.position, b.position, t);
  s.forward = glm::normalize(glm::mix(a.forward, b.forward, t));
  s.up = glm::normalize(glm::mix(a.up, b.up, t));
  s.width = glm::mix(a.width, b.width, t);
  return s;
}

// A glowing bar from a to b, lifted off the surface, facing up.
void rail(eng::MeshBuilder& m, const PathSample& a, const PathSample& b, float side) {
  const float half = 0.7f;
  const auto edge = [&](const PathSample& s, float across) {
    return s.position + s.right() * (side * (s.width / 2 + 0.6f) + across) + s.up * 0.9f;
  };
  // Both faces, so it shows from under a loop's top as from above.
  m.orientedQuad(edge(a, -half), edge(a, half), edge(b, half), edge(b, -half), a.up, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  m.orientedQuad(edge(a, -half), edge(a, half), edge(b, half), edge(b, -half), -a.up, {0, 0}, {1, 0}, {1, 1}, {0, 1});
}
}  // namespace

EditorCourseView::EditorCourseView(eng::Scene& scene, Object& root) : scene_(scene), root_(root) {}

void EditorCourseView::rebuild(const CourseDef& course, std::size_t from) {
  // Laid as the gameplay scene lays it in its slot, so what is seen here is what is driven.
  path_ = layPlayerCourse(course);
  const bool lookChanged = !look_ || !sameLook(*look_, course.look) || theme_ != course.theme || width_ != course.width;
  if (lookChanged) {
    from = 0;
    look_ = course.look;
    theme_ = course.theme;
    width_ = course.width;
  }
  from = std::min(from, pieces_.size());
  for (std::size_t k = from; k < pieces_.size(); ++k) scene_.destroy(pieces_[k]);
  pieces_.resize(from);
  if (lookChanged || !surroundings_) buildSurroundings(course);
  for (std::size_t k = from; k < course.pieces.size() && k + 1 < path_.pieceStart.size(); ++k) buildPiece(course, k);
}

void EditorCourseView::buildSurroundings(const CourseDef& course) {
  if (surroundings_) scene_.destroy(surroundings_);
  surroundings_ = scene_.createObject("EditorSurroundings", &root_);
  const CourseLook look = lookOf(course);
  applyLook(scene_, look);
  buildHorizon(scene_, *surroundings_, look.horizon);
  Palette pal = paletteOf(course.theme);
  // The start deck the car sets off from, as in the gameplay scene.
  Stretch st;
  PathSample a, b;
  a.position = kSpawnPoint + Vec3(0, -0.2f, -20);
  b.position = courseStartPose().position;
  a.width = b.width = 16;
  a.speedKmh = b.speedKmh = 0;
  roadSegment(st, a, b, 1, pal, course.theme, RoadSurface::Warning);
  flushVisual(scene_, *surroundings_, st, "EditorStartDeck");
  // The ground far below, wide enough for any course a player lays.
  eng::MeshBuilder g;
  g.setColor(look.ground);
  const float y = kSpawnPoint.y - 160, half = 9000;
  g.orientedQuad({-half, y, -half}, {half, y, -half}, {half, y, half}, {-half, y, half}, {0, 1, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  Object* ground = scene_.createObject("EditorGround", surroundings_);
  ground->add<eng::MeshFilter>(g.finish("EditorGround"));
  ground->add<eng::MeshRenderer>(paintedMaterial(), false);
}

void EditorCourseView::buildPiece(const CourseDef& course, std::size_t k) {
  Object* root = scene_.createObject("EditorPiece[" + std::to_string(k) + "]", &root_);
  pieces_.push_back(root);
  const Palette pal = paletteOf(course.theme);
  const auto& s = path_.samples;
  if (s.size() < 2) return;
  const std::size_t from = path_.pieceStart[k], to = std::min(path_.pieceStart[k + 1], s.size() - 1);
  const float groundY = kSpawnPoint.y - 160;
  Stretch st;
  float lastPillar = -1000;
  for (std::size_t i = from; i < to; ++i) {
    const PathSample& a = s[i];
    const PathSample& b = s[i + 1];
    if (a.surface == Surface::Gap) continue;
    if (a.surface == Surface::HalfPipe) pipeSegment(st, a, b, false, roadWidthAt(s, i), int(i), pal);
    else if (a.surface == Surface::Tube) pipeSegment(st, a, b, true, roadWidthAt(s, from), int(i), pal);
    else if (isRoadLike(a.surface)) roadSegment(st, a, b, int(i), pal, course.theme, surfaceOf(course, course.pieces[k]));
    if ((a.surface == Surface::Road || a.surface == Surface::Beam || a.surface == Surface::Finish) && a.distance - lastPillar > 50 &&
        a.up.y > 0.9f) {
      lastPillar = a.distance;
      st.column(a.position - a.up * thicknessOf(a.surface), groundY, a.surface == Surface::Beam ? 0.5f : 1.2f, pal.support);
    }
  }
  flushVisual(scene_, *root, st, "EditorRoad");
  eng::MeshBuilder props;
  std::uint32_t seed = std::uint32_t(k * 97 + 1);
  bool anyProp = false;
  for (const PlacedItem& it : path_.items) {
    if (std::size_t(it.piece) != k) continue;
    if (isProp(it.item.kind)) {
      addProps(props, path_, it, groundY, seed++);
      anyProp = true;
    } else {
      placeItem(scene_, *root, it, pal, {});
    }
  }
  if (anyProp) {
    Object* o = scene_.createObject("EditorProps", root);
    o->add<eng::MeshFilter>(props.finish("EditorProps"));
    o->add<eng::MeshRenderer>(paintedMaterial(), false);
  }
}

void EditorCourseView::highlight(const EditorSelection& selection) {
  // One object each for the rails and the beacon, kept and given new meshes, so a selection that moves
  // every frame makes no objects.
  if (!highlight_) {
    highlight_ = scene_.createObject("EditorSelection", &root_);
    highlight_->add<eng::MeshFilter>();
    highlight_->add<eng::MeshRenderer>(glowMaterial(), false);
    beacon_ = scene_.createObject("EditorBeacon", &root_);
    beacon_->add<eng::MeshFilter>();
    beacon_->add<eng::MeshRenderer>(glowMaterial(), false);
  }
  highlight_->setActive(false);
  beacon_->setActive(false);
  if (selection.course || selection.piece + 1 >= path_.pieceStart.size() || path_.samples.size() < 2) return;
  const auto& s = path_.samples;
  const std::size_t from = path_.pieceStart[selection.piece], to = std::min(path_.pieceStart[selection.piece + 1], s.size() - 1);
  eng::MeshBuilder m;
  m.setColor({1.0f, 0.84f, 0.2f, 1});
  // Far off, small meshes are drawn from a coarse copy, which drops thin strips like these; a mesh of
  // more vertices than the renderer merges is drawn whole, so the rails are cut fine enough to be one.
  const std::size_t segments = std::max<std::size_t>(1, to - from);
  const int parts = int((eng::SceneRenderer::kDynamicBatchVertices + 16 * segments) / (16 * segments));
  for (std::size_t i = from; i < to; ++i)
    for (int k = 0; k < parts; ++k) {
      const PathSample a = between(s[i], s[i + 1], float(k) / float(parts));
      const PathSample b = between(s[i], s[i + 1], float(k + 1) / float(parts));
      rail(m, a, b, -1);
      rail(m, a, b, 1);
    }
  highlight_->get<eng::MeshFilter>()->setMesh(m.finish("EditorSelection"));
  highlight_->setActive(true);
  if (!selection.item) return;
  std::size_t n = 0;
  for (const PlacedItem& it : path_.items) {
    if (std::size_t(it.piece) != selection.piece || n++ != *selection.item) continue;
    // A beacon standing on the item, with a plate on top.
    Stretch beacon;
    const Vec3 top = it.position + it.up * 30.0f;
    // In slices, for the same reason as the rails: enough vertices to be drawn whole when far off.
    const int slices = int(eng::SceneRenderer::kDynamicBatchVertices / 16 + 1);
    for (int k = 0; k < slices; ++k) {
      const float y0 = it.position.y + (top.y - it.position.y) * float(k) / float(slices);
      const float y1 = it.position.y + (top.y - it.position.y) * float(k + 1) / float(slices);
      beacon.column({top.x, y1, top.z}, y0, 1.2f, {0.25f, 0.95f, 1.0f, 1});
    }
    const Vec3 r = it.forward * 4.0f, c = glm::cross(it.up, it.forward) * 4.0f;
    beacon.quad(top - r - c, top - r + c, top + r + c, top + r - c, it.up, {0.25f, 0.95f, 1.0f, 1}, false);
    beacon_->get<eng::MeshFilter>()->setMesh(beacon.visual.finish("EditorBeacon"));
    beacon_->setActive(true);
  }
}

eng::Vec3 EditorCourseView::pieceCentre(std::size_t piece) const {
  if (path_.samples.empty()) return courseStartPose().position;
  if (piece + 1 >= path_.pieceStart.size()) return path_.samples.back().position;
  const std::size_t a = path_.pieceStart[piece], b = std::min(path_.pieceStart[piece + 1], path_.samples.size() - 1);
  return path_.samples[std::min((a + b) / 2, path_.samples.size() - 1)].position;
}

std::optional<eng::Vec3> EditorCourseView::itemPosition(std::size_t piece, std::size_t item) const {
  std::size_t n = 0;
  for (const PlacedItem& it : path_.items)
    if (std::size_t(it.piece) == piece && n++ == item) return it.position;
  return std::nullopt;
}

float EditorCourseView::pieceLength(std::size_t piece) const {
  if (piece + 1 >= path_.pieceStart.size() || path_.samples.empty()) return 50;
  const std::size_t a = std::min(path_.pieceStart[piece], path_.samples.size() - 1);
  const std::size_t b = std::min(path_.pieceStart[piece + 1], path_.samples.size() - 1);
  return std::max(10.0f, path_.samples[b].distance - path_.samples[a].distance);
}
