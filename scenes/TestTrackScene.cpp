// Test track. The ground is a row of tiles, since single-precision collision against one box kilometres
// long loses the wheels' contacts; a ramp stands off to the right of the start for jumps.
#include "scenes/TestTrackScene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "packages/cars/CarCamera.h"
#include "progress/ProgressKeys.h"
#include "scenes/CarSetup.h"
#include "scenes/Shapes.h"
#include "scenes/SkyAndSun.h"
#include "scenes/VehicleModels.h"

namespace {
using eng::Vec3;
// Sets the sky, fog and sun, then lays one drawn slab over a row of separate colliders, adds the
// camera and builds the vehicles at this point. The follow camera is created before the rigging
// step because rigVehicles takes it together with the vehicle list. The index read from the store
// decides which vehicle is switched on at the end. The start is the centre of the first tile, so
// 100 units of ground lie behind it.
constexpr Vec3 kStart{0, 0.05f, -1400};
}  // namespace

void buildTestTrackScene(eng::Scene& scene) {
  buildSkyAndSun(scene);

  eng::Object* track = scene.createObject("Track");
  shape::add(scene, track, "Asphalt", {.kind = shape::Kind::Box, .center = {0, -0.5f, 0}, .size = {400, 1, 3000},
                                        .color = {0.30f, 0.31f, 0.34f, 1}, .isStatic = true});
  for (float z = -1400; z < 1500; z += 200) {
    eng::Object* tile = scene.createObject("TrackTile", track);
    tile->transform().setLocalPosition({0, -0.5f, z});
    tile->add<eng::BoxCollider>()->setSize({400, 1, 200});
    shape::add(scene, track, "Stripe", {.kind = shape::Kind::Box, .center = {0, 0.01f, z}, .size = {0.3f, 0.02f, 8},
                                         .color = {0.95f, 0.95f, 0.95f, 1}, .isStatic = true});
  }
  // A 14-degree kicker 40 m right of the start line, 60 m ahead.
  shape::add(scene, track, "Kicker", {.kind = shape::Kind::Wedge, .center = {40, 1.25f, kStart.z + 60}, .size = {10, 2.5f, 10},
                                       .color = {0.85f, 0.15f, 0.12f, 1}, .isStatic = true, .solid = true});

  eng::Object* cam = scene.createObject("drivecam");
  cam->setTag("MainCamera");
  cam->add<eng::Camera>()->fieldOfView = 60;
  cam->get<eng::Camera>()->nearClipPlane = 0.3f;
  cam->get<eng::Camera>()->farClipPlane = 3000;
  auto* follow = cam->add<cars::CarCamera>();

  std::vector<eng::Object*> vehicles = buildVehicles(scene, kStart);
  const int stored = scene.engine().store().getInt(ProgressKeys::MNum);
  const int chosen = stored >= 0 && stored < kVehicleCount && stored != kBikeVehicle ? stored : 0;
  rigVehicles(scene, vehicles, follow, nullptr);
  vehicles[std::size_t(chosen)]->setActive(true);
}
