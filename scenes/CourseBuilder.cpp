// Courses in the scene: each level object gets its course read and laid out when the scene is built,
// and its geometry (road stretches, tubes, kill zones, items) when the level is first active.
#include "scenes/CourseBuilder.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GeneratedAssets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "level/CourseTrack.h"
#include "scenes/CourseItems.h"
#include "scenes/CourseLook.h"
#include "scenes/CourseProps.h"
#include "scenes/CourseRoad.h"
#include "scenes/CourseZones.h"
#include "scenes/GamePlayWorld.h"
#include "scenes/StuntViewpoint.h"
#include "scenes/Scenery.h"

namespace {
using eng::Object;
using eng::Vec3;
using eng::Vec4;
using namespace course;

// Only one level is active, so its course sets the scene's look: the sky and light, and a horizon of
// its own colours in place of the scene's.
void setLook(eng::Scene& scene, Object& level, const CourseLook& look) {
  applyLook(scene, look);
  for (const auto& o : scene.objects())
    if (o->name() == "Horizon" && o->parent() && o->parent()->name() == "bbase") o->setActive(false);
  buildHorizon(scene, level, look.horizon);
}

}  // namespace

CoursePose courseStartPose() { return {kSpawnPoint + Vec3(0, -0.2f, 50), 0}; }

std::filesystem::path courseFile(const std::filesystem::path& dataFolder, GameplayMode mode, int level) {
  const char* prefix = mode == GameplayMode::Ramps ? "ramps" : (mode == GameplayMode::Impossible ? "impossible" : "death");
  char name[40];
  std::snprintf(name, sizeof name, "%s_%02d.xml", prefix, level);
  return dataFolder / "courses" / name;
}

namespace {
// A pillar from the road at a down to the ground must not stand on a stretch of the course that passes
// underneath (an overpass): it would stand in that road's lanes.
bool pillarBlocksRoadBelow(const CoursePath& path, const PathSample& a, float half) {
  for (const PathSample& b : path.samples) {
    if (std::abs(b.distance - a.distance) < 60 || b.position.y > a.position.y - 3) continue;
    const Vec3 d = a.position - b.position;
    const float across = std::abs(glm::dot(Vec3(d.x, 0, d.z), glm::normalize(Vec3(b.right().x, 0, b.right().z))));
    const float along = std::abs(glm::dot(Vec3(d.x, 0, d.z), glm::normalize(Vec3(b.forward.x, 0, b.forward.z) + Vec3(1e-6f, 0, 0))));
    if (across < b.width / 2 + half + 2 && along < 4) return true;
  }
  return false;
}

// The surfaces a vehicle drives on: road stretches and tubes, the only pieces with triangle colliders.
void buildSurfaces(eng::Scene& scene, Object& level, const CourseDef& course, const CoursePath& path, const CourseHooks& hooks,
                   bool edgeLights = false) {
  const Palette pal = paletteOf(course.theme);
  eng::MeshBuilder lamps;
  bool anyLamp = false;
  const auto& s = path.samples;
  const float groundY = path.lowest.y - 120;
  Object* road = scene.createObject("Road", &level);
  Stretch st;
  int stretches = 0, seg = 0;
  float lastPillar = -1000;
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    const PathSample& a = s[i];
    const PathSample& b = s[i + 1];
    ++seg;
    if (a.surface == Surface::Gap) continue;
    if (a.surface == Surface::HalfPipe) {
      pipeSegment(st, a, b, false, roadWidthAt(s, i), seg, pal);
    } else if (a.surface == Surface::Tube) {
      // The tube itself is an object of its own (below), since it may spin.
      tubeFloor(st, a, b, roadWidthAt(s, i), pal);
      continue;
    } else if (isRoadLike(a.surface)) {
      roadSegment(st, a, b, seg, pal, course.theme, surfaceOf(course, course.pieces[std::size_t(a.piece)]));
      if (edgeLights && seg % 5 == 0 && a.surface != Surface::Loop) {
        edgeLamps(lamps, a);
        anyLamp = true;
      }
    }
    // Pillars down to the ground under the road, about every 50 m.
    if ((a.surface == Surface::Road || a.surface == Surface::Beam || a.surface == Surface::Finish || a.surface == Surface::Landing) &&
        a.distance - lastPillar > 50 && a.up.y > 0.9f && !pillarBlocksRoadBelow(path, a, a.surface == Surface::Beam ? 0.5f : 1.2f)) {
      lastPillar = a.distance;
      st.column(a.position - a.up * thicknessOf(a.surface), groundY, a.surface == Surface::Beam ? 0.5f : 1.2f, pal.support);
    }
    if (st.colliderIndices.size() > 42 * 90)
      flushStretch(scene, *road, st, stretches++);
  }
  flushStretch(scene, *road, st, stretches++);
  if (anyLamp) {
    // Unlit, so they glow in the dark.
    static const std::shared_ptr<eng::Material> glow = eng::Material::create("Unlit", {1, 1, 1, 1});
    Object* o = scene.createObject("EdgeLamps", road);
    o->add<eng::MeshFilter>(lamps.finish("EdgeLamps"));
    o->add<eng::MeshRenderer>(glow, true);
  }

  // Tubes: each its own object, its axis along its local z, so that a spin turns it about the road.
  for (std::size_t k = 0; k < course.pieces.size(); ++k) {
    if (course.pieces[k].kind != PieceKind::Tube) continue;
    const std::size_t from = path.pieceStart[k], to = std::min(path.pieceStart[k + 1], s.size() - 1);
    if (from >= to) continue;
    const PathSample& first = s[from];
    const Vec3 axisStart = first.position + first.up * pipeAxisHeight(first.radius, roadWidthAt(s, from));
    Object* tube = scene.createObject("Tube", &level);
    tube->setActive(false);
    tube->transform().setPosition(axisStart);
    tube->transform().setRotation(glm::quatLookAtLH(first.forward, first.up));
    Stretch ts;
    for (std::size_t i = from; i < to; ++i) {
      // Built in the tube's own frame: the samples moved by the inverse of its pose.
      PathSample a = s[i], b = s[i + 1];
      for (PathSample* p : {&a, &b}) {
        p->position = tube->transform().inverseTransformPoint(p->position);
        p->forward = tube->transform().inverseTransformDirection(p->forward);
        p->up = tube->transform().inverseTransformDirection(p->up);
      }
      pipeSegment(ts, a, b, true, roadWidthAt(s, from), int(i), pal);
    }
    tube->add<eng::MeshFilter>(ts.visual.finish("Tube"));
    const bool spin = course.pieces[k].spin;
    tube->add<eng::MeshRenderer>(paintedMaterial(), !spin);
    tube->add<eng::MeshCollider>()->setMesh(std::move(ts.colliderVertices), std::move(ts.colliderIndices));
    tube->setActive(true);
    if (spin && hooks.rotator) hooks.rotator(*tube, "TubeRotation1", 1);
  }
}
}  // namespace

void buildCourseGeometry(eng::Scene& scene, Object& level, const CourseDef& course, const CoursePath& path, const CourseHooks& hooks) {
  Palette pal = paletteOf(course.theme);
  const CourseLook look = lookOf(course);
  pal.ground = look.ground;
  setLook(scene, level, look);
  buildSurfaces(scene, level, course, path, hooks, look.edgeLights);
  const float groundY = path.lowest.y - 120;
  layKillZones(scene, level, path, hooks);
  // Under the start deck, so that a car pushed off it does not fall for ever.
  killZone(scene, level, kSpawnPoint + Vec3(0, -9, 20), 0, {70, 10, 110}, hooks);
  // The bounds: a floor far under the whole course and walls of it around, whatever a car falls from.
  {
    const Vec3 lo = path.lowest, hi = path.highest;
    const Vec3 mid = (lo + hi) * 0.5f;
    const Vec3 span = hi - lo;
    killZone(scene, level, {mid.x, lo.y - 60, mid.z}, 0, {span.x + 800, 40, span.z + 800}, hooks);
  }
  // The ground far below, one quad to the fog's edge.
  {
    const Vec3 mid = (path.lowest + path.highest) * 0.5f;
    const float half = std::max(path.highest.x - path.lowest.x, path.highest.z - path.lowest.z) / 2 + 2600;
    eng::MeshBuilder g;
    g.setColor(pal.ground);
    g.orientedQuad({mid.x - half, groundY, mid.z - half}, {mid.x + half, groundY, mid.z - half}, {mid.x + half, groundY, mid.z + half},
                   {mid.x - half, groundY, mid.z + half}, {0, 1, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    Object* ground = scene.createObject("CourseGround", &level);
    ground->add<eng::MeshFilter>(g.finish("CourseGround"));
    ground->add<eng::MeshRenderer>(paintedMaterial(), true);
  }
  eng::MeshBuilder props;
  std::uint32_t seed = 1;
  for (const PlacedItem& it : path.items) {
    if (isProp(it.item.kind)) addProps(props, path, it, groundY, seed++);
    else placeItem(scene, level, it, pal, hooks);
  }
  if (seed > 1) {
    Object* o = scene.createObject("CourseProps", &level);
    o->add<eng::MeshFilter>(props.finish("CourseProps"));
    o->add<eng::MeshRenderer>(paintedMaterial(), true);
  }
}

namespace {
// A course file read and laid out. Courses are shipped data, the same at every load, so this is done
// once per process (ahead of the first "GamePlay" load where the program prepares it) and shared.
struct LaidCourse {
  std::shared_ptr<const CourseDef> course;
  std::shared_ptr<const CoursePath> path;
  std::string error;
};

std::shared_ptr<const LaidCourse> readAndLay(const std::string& file, const CoursePose& finish) {
  auto laid = std::make_shared<LaidCourse>();
  CourseParseResult parsed = loadCourseFile(file);
  laid->error = parsed.error;
  if (!parsed.course) {
    if (laid->error.empty()) laid->error = file + ": no course read";
    return laid;
  }
  auto path = std::make_shared<CoursePath>(layCourse(*parsed.course, courseStartPose(), finish));
  if (!path->error.empty()) laid->error = file + ":" + path->error.substr(5);
  laid->course = std::make_shared<const CourseDef>(std::move(*parsed.course));
  laid->path = std::move(path);
  return laid;
}

std::string laidCourseName(const std::string& file) { return "course " + file; }

std::shared_ptr<const LaidCourse> laidCourse(eng::Engine& engine, const std::string& file, const CoursePose& finish) {
  return engine.module<eng::GeneratedAssets>().get<LaidCourse>(laidCourseName(file), [&] { return readAndLay(file, finish); });
}
}  // namespace

void prepareCourses(eng::Engine& engine) {
  for (const auto& m : gameplayModes())
    for (int n = 0; n < m.levelCount; ++n) {
      const LevelPlacement& row = levelPlacements(m.mode)[std::size_t(n)];
      std::string file = courseFile(engine.app().dataPath(), m.mode, n).string();
      const CoursePose finish{row.endpoint, row.endpointYaw};
      engine.module<eng::GeneratedAssets>().prepare<LaidCourse>(laidCourseName(file), [file, finish] { return readAndLay(file, finish); });
    }
}

void prepareCourseTrees(eng::Engine& engine, GameplayMode mode, int n) {
  const auto rows = levelPlacements(mode);
  if (n < 0 || std::size_t(n) >= rows.size()) return;
  const std::string file = courseFile(engine.app().dataPath(), mode, n).string();
  const CoursePose finish{rows[std::size_t(n)].endpoint, rows[std::size_t(n)].endpointYaw};
  // The course's surfaces are made in a scene of its own that is never opened (nothing in it wakes or
  // joins a physics world), then their colliders' trees are built a few at a time; the scene goes at the end.
  struct Work {
    std::unique_ptr<eng::Scene> aside;
    std::vector<const eng::MeshCollider*> colliders;
    std::size_t next = 0;
  };
  engine.module<eng::GeneratedAssets>().queueWork([&engine, file, finish, work = std::make_shared<Work>()] {
    if (!work->aside) {
      const std::shared_ptr<const LaidCourse> laid = laidCourse(engine, file, finish);
      if (!laid->course || !laid->error.empty()) return true;
      work->aside = std::make_unique<eng::Scene>(engine, "course trees", -1);
      Object* level = work->aside->createObject("Level");
      buildSurfaces(*work->aside, *level, *laid->course, *laid->path, {});
      for (const auto& o : work->aside->objects())
        for (const auto& c : o->components())
          if (const auto* m = dynamic_cast<const eng::MeshCollider*>(c.get()); m && !m->convex()) work->colliders.push_back(m);
      return false;
    }
    // About 3,000 triangles a frame: a couple of milliseconds of tree building.
    std::size_t triangles = 0;
    for (; work->next < work->colliders.size() && triangles < 3000; ++work->next) {
      const eng::MeshCollider& c = *work->colliders[work->next];
      c.prepareTree(c.object().transform().lossyScale());
      triangles += c.mesh() ? c.mesh()->indices.size() / 3 : 0;
    }
    if (work->next < work->colliders.size()) return false;
    work->aside.reset();
    return true;
  });
}

namespace {
CourseTrack* attachLaid(eng::Scene& scene, Object& level, const std::string& file, const CoursePose& finish,
                        const std::shared_ptr<const LaidCourse>& laid, const CourseHooks& hooks) {
  auto* track = level.add<CourseTrack>();
  track->file = file;
  track->finish = finish;
  Object* viewpoint = scene.createObject("stunt_point_One", &level);
  if (!laid->error.empty()) {
    track->broken = true;
    track->error = laid->error;
    eng::logError("course: " + laid->error + "; " + level.name() + " holds its start deck only");
    viewpoint->transform().setPosition(kSpawnPoint + Vec3(18, 12, 30));
    return track;
  }
  const std::shared_ptr<const CourseDef> course = laid->course;
  const std::shared_ptr<const CoursePath> path = laid->path;
  track->courseName = course->name;
  track->course = course;
  track->path = path;
  viewpoint->transform().setPosition(stuntViewpoint(*path));
  track->build = [&scene, hooks, course, path](CourseTrack& t) { buildCourseGeometry(scene, t.object(), *course, *path, hooks); };
  return track;
}
}  // namespace

CourseTrack* attachCourse(eng::Scene& scene, Object& level, GameplayMode mode, int n, const LevelPlacement& row, const CourseHooks& hooks) {
  const std::string file = courseFile(scene.engine().app().dataPath(), mode, n).string();
  const CoursePose finish{row.endpoint, row.endpointYaw};
  return attachLaid(scene, level, file, finish, laidCourse(scene.engine(), file, finish), hooks);
}

CourseTrack* attachCourseFile(eng::Scene& scene, Object& level, const std::filesystem::path& file, const LevelPlacement& row,
                              const CourseHooks& hooks) {
  // A player's course may have changed since it was last played: read afresh, never from the cache.
  const CoursePose finish{row.endpoint, row.endpointYaw};
  return attachLaid(scene, level, file.string(), finish, readAndLay(file.string(), finish), hooks);
}
