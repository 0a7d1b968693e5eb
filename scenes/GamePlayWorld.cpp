// World layout. Each level starts from the showroom stand on its own start deck and runs along its
// course (data/courses) to the end marker standing where that level's end point is placed.
#include "scenes/GamePlayWorld.h"

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "gameplay/LevelPlacement.h"
#include "gameplay/ShowroomOrbit.h"
#include "level/CourseAutopilot.h"
#include "level/CourseKeyDriver.h"
#include "level/CourseTrack.h"
#include "scenes/CourseBuilder.h"
#include "scenes/Shapes.h"
#include "scenes/SkyAndSun.h"
#include "scenes/VehicleModels.h"

namespace {
using eng::Vec3;
using eng::Vec4;
using shape::Kind;

constexpr Vec4 kAsphalt{0.22f, 0.23f, 0.26f, 1};
constexpr Vec4 kKerbRed{0.85f, 0.15f, 0.12f, 1};
constexpr Vec4 kKerbWhite{0.95f, 0.95f, 0.95f, 1};
constexpr Vec4 kGrass{0.36f, 0.62f, 0.30f, 1};
constexpr Vec4 kCanyon{0.62f, 0.38f, 0.26f, 1};
constexpr Vec4 kFinishGreen{0.2f, 0.85f, 0.35f, 1};

Vec4 modeColor(GameplayMode mode) {
  switch (mode) {
    case GameplayMode::Ramps: return {1.0f, 0.55f, 0.1f, 1};
    case GameplayMode::Impossible: return {0.2f, 0.55f, 0.95f, 1};
    case GameplayMode::Death: return {0.85f, 0.1f, 0.12f, 1};
  }
  return {1, 1, 1, 1};
}

// Level pieces stand still, so they are drawn from merged batches.
void piece(eng::Scene& scene, eng::Object* parent, const char* name, shape::ShapeDef def) {
  def.isStatic = true;
  def.solid = def.kind == Kind::Box || def.kind == Kind::Wedge;
  shape::add(scene, parent, name, def);
}

eng::Object* buildLevel(eng::Scene& scene, const std::string& name, GameplayMode mode, int n, const LevelPlacement& shipped,
                        const CourseHooks& hooks, const std::optional<CustomCourseSlot>& custom) {
  // A player's course in this slot ends at its own end point.
  const bool own = custom && custom->run.mode == mode && custom->run.level == n;
  const LevelPlacement& row = own && custom->run.placement ? *custom->run.placement : shipped;
  eng::Object* level = scene.createObject(name);
  // The start deck sits under the stand; its kerbs carry the mode's colour.
  eng::Object* start = scene.createObject("StartArea", level);
  start->transform().setPosition(kSpawnPoint + Vec3(0, -0.7f, 20));
  piece(scene, start, "Deck", {Kind::Box, {0, 0, 0}, {16, 1, 60}, {}, kAsphalt});
  piece(scene, start, "KerbL", {Kind::Box, {-8.2f, 0.15f, 0}, {0.6f, 1.3f, 60}, {}, modeColor(mode)});
  piece(scene, start, "KerbR", {Kind::Box, {8.2f, 0.15f, 0}, {0.6f, 1.3f, 60}, {}, modeColor(mode)});
  piece(scene, start, "StartLine", {Kind::Box, {0, 0.51f, 6}, {16, 0.02f, 0.8f}, {}, kKerbWhite});
  piece(scene, start, "LaunchRamp", {Kind::Wedge, {0, 1.5f, 26}, {12, 2, 8}, {}, kKerbRed});

  // The end marker: a tall beacon at the end of the finish deck's run-out, seen from far across the course.
  eng::Object* end = scene.createObject("EndMarker", level);
  end->transform().setPosition(row.endpoint);
  end->transform().setEulerAngles({0, row.endpointYaw, 0});
  piece(scene, end, "PadStripe", {Kind::Box, {0, 0.01f, 0}, {16, 0.02f, 1.2f}, {}, kKerbWhite});
  piece(scene, end, "Beacon", {Kind::Cylinder, {0, 20, kFinishRunOut + 6}, {1.2f, 40, 1.2f}, {}, modeColor(mode)});
  piece(scene, end, "BeaconTop", {Kind::Sphere, {0, 41, kFinishRunOut + 6}, {3, 3, 3}, {}, kFinishGreen});
  if (own) attachCourseFile(scene, *level, custom->choice.file, row, hooks);
  else attachCourse(scene, *level, mode, n, row, hooks);
  level->setActive(false);
  return level;
}

std::vector<eng::Object*> buildLevels(eng::Scene& scene, GameplayMode mode, const char* list, const CourseHooks& hooks,
                                      const std::optional<CustomCourseSlot>& custom) {
  std::vector<eng::Object*> out;
  const auto rows = levelPlacements(mode);
  for (std::size_t n = 0; n < rows.size(); ++n)
    out.push_back(buildLevel(scene, std::string(list) + "[" + std::to_string(n) + "]", mode, int(n), rows[n], hooks, custom));
  return out;
}

eng::Object* buildEndpoint(eng::Scene& scene) {
  // The finish gate; it is moved to the chosen level's end at scene start.
  eng::Object* gate = scene.createObject("Endpoint");
  shape::add(scene, gate, "PostL", {Kind::Box, {-7, 3.5f, 0}, {0.8f, 7, 0.8f}, {}, kKerbWhite});
  shape::add(scene, gate, "PostR", {Kind::Box, {7, 3.5f, 0}, {0.8f, 7, 0.8f}, {}, kKerbWhite});
  shape::add(scene, gate, "Banner", {Kind::Box, {0, 7.2f, 0}, {15, 1.6f, 0.4f}, {}, kFinishGreen});
  shape::add(scene, gate, "Chequer", {Kind::Box, {0, 0.02f, 0}, {14, 0.04f, 2}, {}, kKerbWhite});
  gate->transform().setPosition(kSpawnPoint + Vec3(0, 0, 400));
  return gate;
}

eng::Object* buildCamera(eng::Scene& scene, const char* name, Vec3 at, Vec3 target, float fieldOfView, bool active) {
  eng::Object* cam = scene.createObject(name);
  cam->setTag("MainCamera");
  eng::Camera* c = cam->add<eng::Camera>();
  c->fieldOfView = fieldOfView;
  c->nearClipPlane = 0.3f;
  c->farClipPlane = 3000;
  cam->transform().setPosition(at);
  cam->transform().lookAt(target);
  cam->setActive(active);
  return cam;
}

}  // namespace

// A base is the rock the start deck stands over: a mesa whose top is at the base's height, reaching far
// down. It is scenery only: the courses leave it at once, and the kill zones under the start deck and
// the courses end a fall before it (a base may stand above a level's end point, so it cannot be ground).
static void addMesa(eng::Scene& scene, eng::Object* parent, eng::Vec4 top, eng::Vec4 side, float size) {
  constexpr float kDepth = 700;
  shape::add(scene, parent, "MesaTop", {.kind = Kind::Box, .center = {0, -0.5f, 0}, .size = {size, 1, size}, .color = top, .isStatic = true});
  shape::add(scene, parent, "MesaRock", {.kind = Kind::Box, .center = {0, -1 - kDepth / 2, 0}, .size = {size * 0.96f, kDepth, size * 0.96f}, .color = side, .isStatic = true});
}

void addControllerGround(eng::Scene& scene, eng::Object* controller) { addMesa(scene, controller, kCanyon, {0.5f, 0.3f, 0.21f, 1}, 260); }

GamePlayWorld buildGamePlayWorld(eng::Scene& scene, const CourseHooks& hooks, const std::optional<CustomCourseSlot>& custom) {
  GamePlayWorld w;
  w.levels = buildLevels(scene, GameplayMode::Ramps, "levels", hooks, custom);
  w.levels2 = buildLevels(scene, GameplayMode::Impossible, "levels2", hooks, custom);
  w.levels3 = buildLevels(scene, GameplayMode::Death, "levels3", hooks, custom);
  w.Endpoint = buildEndpoint(scene);

  w.bbase = scene.createObject("bbase");
  addMesa(scene, w.bbase, kGrass, kCanyon, 200);
  w.bbase->transform().setPosition({0, -60, 0});
  // An invisible bound; it only marks where a level's fall-out limit sits.
  w.boundery = scene.createObject("boundery");
  w.boundery->transform().setPosition({0, -700, 0});

  eng::Object* stand = scene.createObject("Showroom");
  stand->transform().setPosition(kSpawnPoint);
  shape::add(scene, stand, "Turntable", {Kind::Cylinder, {0, -0.12f, 0}, {7.5f, 0.24f, 7.5f}, {}, {0.42f, 0.45f, 0.52f, 1}});
  // The car stands on the turntable and drives off it onto the start deck: a flat box carries it.
  eng::Object* floor = scene.createObject("TurntableFloor", stand);
  floor->transform().setLocalPosition({0, -0.12f, 0});
  floor->add<eng::BoxCollider>()->setSize({7.5f, 0.24f, 7.5f});
  shape::add(scene, stand, "TurntableRim", {Kind::Cylinder, {0, -0.3f, 0}, {8.1f, 0.3f, 8.1f}, {}, {1.0f, 0.55f, 0.1f, 1}});

  buildSkyAndSun(scene);
  w.carscam = buildCamera(scene, "carscam", kSpawnPoint + Vec3(6.2f, 2.6f, 7.4f), kSpawnPoint + Vec3(0, 0.8f, 0), 42, true);
  auto* orbit = w.carscam->add<ShowroomOrbit>();
  orbit->target = kSpawnPoint;
  for (const VehicleDef& v : vehicleDefs()) orbit->extraDistance.push_back(std::max(0.0f, (v.length - 4.2f) * 1.2f));
  if (CourseAutopilot::demo) scene.createObject("Autopilot")->add<CourseAutopilot>()->holdWhileActive = "CarSelectionPanel";
  if (CourseKeyDriver::demo) scene.createObject("KeyDriver")->add<CourseKeyDriver>()->holdWhileActive = "CarSelectionPanel";
  w.drivecam = buildCamera(scene, "drivecam", kSpawnPoint + Vec3(0, 3.6f, -9), kSpawnPoint + Vec3(0, 1.2f, 6), 60, false);
  return w;
}
