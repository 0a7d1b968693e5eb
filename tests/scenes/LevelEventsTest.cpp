// The level events' wiring: hooks that the course builder calls late still hand out complete kill
// zones, rotators by name, and the gameplay scene's finish, cars and readout.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "gameplay/MAPlayUI.h"
#include "level/DeathModeScript.h"
#include "level/GCFailScript.h"
#include "level/LGParkingbarScrip.h"
#include "level/OffCourseWatch.h"
#include "level/Pplayer.h"
#include "level/RoatateOuter.h"
#include "level/RotataionFlag.h"
#include "level/TubeRotation.h"
#include "level/TubeRotation1.h"
#include "level/player_Car.h"
#include "level/rotataion.h"
#include "packages/cars/CarCamera.h"
#include "scenes/GamePlayWorld.h"
#include "scenes/LevelEvents.h"
#include "scenes/VehicleModels.h"
#include "tests/scenes/SceneFixture.h"

namespace {
// Checks what the level hooks attach to course objects, first in a small hand-made scene and then
// in the real "GamePlay" scene. The hand-made scene has just the controller, its two panels and
// the world objects, so a test can choose whether a hook is called before LevelEvents::build,
// after it or without it. The hooks are taken from a LevelEvents as a plain CourseHooks value, and
// the scripts they add are then read back with get. The last part sets the stored mode and level
// before opening the scene and follows the finish and the vehicles from there.
struct Wiring : ::testing::Test {
  eng::Engine engine;
  eng::Scene* scene = nullptr;
  MAPlayUI* controller = nullptr;
  GamePlayWorld world;

  void SetUp() override {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    scene = &engine.loadEmptyScene("GamePlay");
    controller = scene->createObject("MAPlayUI")->add<MAPlayUI>();
    eng::Object* canvas = scene->createObject("GameCanvas");
    controller->RcPanel = scene->createObject("RcPanel", canvas);
    controller->FailPanel = scene->createObject("FailPanel", canvas);
    world.Endpoint = scene->createObject("Endpoint");
    world.boundery = scene->createObject("boundery");
    world.drivecam = scene->createObject("drivecam");
    world.drivecam->add<cars::CarCamera>();
  }
};
}  // namespace

TEST_F(Wiring, KillZonesGetTheirReferencesWhetherMadeBeforeOrAfterTheBuild) {
  // Declared outside the block below, so the hooks outlive the LevelEvents they come from. The
  // late call therefore works only if the hooks hold what they need themselves and do not lean on
  // that object.
  CourseHooks hooks;
  eng::Object* early = scene->createObject("EarlyZone");
  eng::Object* late = scene->createObject("LateZone");
  {
    LevelEvents events;
    hooks = events.hooks();
    // At this point build has not been given the controller or the world, so this zone's
    // references can only be filled in later.
    hooks.killZone(*early);
    events.build(*scene, *controller, world);
  }
  // The builder makes a level's hazards when the level is first active, after the scene build.
  hooks.killZone(*late);
  // Both zones must pass the same checks. The fixture creates no FailText, so finding one by that
  // name also shows that the level events supplied it.
  for (eng::Object* zone : {early, late}) {
    const auto* z = zone->get<GCFailScript>();
    ASSERT_NE(z, nullptr) << zone->name();
    EXPECT_EQ(z->FailPanel, controller->FailPanel) << zone->name();
    EXPECT_EQ(z->rcpanel, controller->RcPanel) << zone->name();
    EXPECT_EQ(z->drivecam, world.drivecam) << zone->name();
    ASSERT_NE(z->FailText, nullptr) << zone->name();
    EXPECT_EQ(z->FailText->name(), "FailText");
  }
}

TEST_F(Wiring, HooksAttachObstaclesAndRotatorsByName) {
  LevelEvents events;
  // build is never called in this test: attaching obstacles and rotators must work from the hooks
  // alone.
  const CourseHooks hooks = events.hooks();
  // A still obstacle: no body, its collider on a child, which alone hears the hits.
  eng::Object* still = scene->createObject("Still");
  eng::Object* block = scene->createObject("Block", still);
  block->add<eng::BoxCollider>();
  hooks.deathObstacle(*still);
  EXPECT_EQ(still->get<DeathModeScript>(), nullptr);
  EXPECT_NE(block->get<DeathModeScript>(), nullptr);
  // A moving one carries the body: it hears its children's hits, once.
  eng::Object* mover = scene->createObject("Mover");
  mover->add<eng::Rigidbody>()->setIsKinematic(true);
  eng::Object* moverBlock = scene->createObject("Block", mover);
  moverBlock->add<eng::BoxCollider>();
  hooks.deathObstacle(*mover);
  EXPECT_NE(mover->get<DeathModeScript>(), nullptr);
  EXPECT_EQ(moverBlock->get<DeathModeScript>(), nullptr);

  eng::Object* outer = scene->createObject("Outer");
  // A negative, fractional speed shows that the value reaches the script with its sign and
  // fraction kept.
  hooks.rotator(*outer, "RoatateOuter", -3.5f);
  ASSERT_NE(outer->get<RoatateOuter>(), nullptr);
  EXPECT_FLOAT_EQ(outer->get<RoatateOuter>()->speed, -3.5f);
  struct Case {
    const char* kind;
    // get needs its type at compile time, so each kind brings its own check. The lambdas capture
    // nothing and so convert to this plain function pointer.
    bool (*has)(const eng::Object&);
  };
  for (const Case c : {Case{"RotataionFlag", [](const eng::Object& p) { return p.get<RotataionFlag>() != nullptr; }},
                       {"rotataion", [](const eng::Object& p) { return p.get<rotataion>() != nullptr; }},
                       {"TubeRotation", [](const eng::Object& p) { return p.get<TubeRotation>() != nullptr; }},
                       {"TubeRotation1", [](const eng::Object& p) { return p.get<TubeRotation1>() != nullptr; }}}) {
    eng::Object* prop = scene->createObject(c.kind);
    hooks.rotator(*prop, c.kind, 0);
    EXPECT_TRUE(c.has(*prop)) << c.kind;
  }
  eng::Object* odd = scene->createObject("Odd");
  // The count is compared with an earlier one and not with zero, so the check holds whatever
  // components a new object starts with.
  const std::size_t before = odd->components().size();
  hooks.rotator(*odd, "Spinner", 1);
  EXPECT_EQ(odd->components().size(), before) << "an unknown kind attaches nothing";
}

using GamePlayEvents = SceneFixture;

TEST_F(GamePlayEvents, TheFinishStandsOnTheEndPointAndEveryVehicleIsWatched) {
  engine.store().setInt("mode", 0);
  engine.store().setInt("level_number", 3);
  open("GamePlay");
  eng::Object* zone = named("FinishZone");
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->parent(), named("Endpoint"));
  auto* box = zone->get<eng::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger());
  EXPECT_EQ(box->size(), eng::Vec3(14, 6, 12));
  // The zone is raised by 3, half the box's height of 6, so a box centred on its object reaches
  // down to the height of the end point.
  EXPECT_EQ(zone->transform().localPosition(), eng::Vec3(0, 3, 0));
  auto* finish = zone->get<LGParkingbarScrip>();
  ASSERT_NE(finish, nullptr);
  for (eng::Object* o : {finish->CompletePanel, finish->PointsPanel, finish->finalCam, finish->shashka, finish->winsound,
                         finish->drivecam, finish->rcpanel})
    EXPECT_NE(o, nullptr);
  for (auto* s : {finish->TimeSlider, finish->StuntsSlider, finish->BonusSlider}) {
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->wholeNumbers());
  }
  // These are lower bounds, so a slider with a larger maximum passes as well.
  EXPECT_GE(finish->TimeSlider->maxValue(), 100);
  EXPECT_GE(finish->StuntsSlider->maxValue(), 149);
  EXPECT_GE(finish->BonusSlider->maxValue(), 49);

  auto* controller = MAPlayUI::inst;
  ASSERT_NE(controller, nullptr);
  for (int k = 0; k < int(controller->CarModle.size()); ++k) {
    eng::Object* v = controller->CarModle[std::size_t(k)];
    EXPECT_NE(v->get<OffCourseWatch>(), nullptr) << k;
    // Comparing presence with this flag tests both directions: every other vehicle must have
    // Pplayer and player_Car, and the bike must have neither. OffCourseWatch is expected on the
    // bike too.
    const bool car = k != kBikeVehicle;
    EXPECT_EQ(v->get<Pplayer>() != nullptr, car) << k;
    EXPECT_EQ(v->get<player_Car>() != nullptr, car) << k;
  }
  EXPECT_FALSE(named("fpsDisplay")->activeSelf()) << "the readout waits for its key";
}
