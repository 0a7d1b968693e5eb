// Nitro pickups, the boost marker and tyre grip, on real physics.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "level/GCnewone.h"
#include "level/HandleTyreGrip.h"
#include "level/nos.h"
#include "packages/cars/CarController.h"

namespace {
// One physics step, 50 to the second. The expected speeds below are computed from it, so step
// counts and results change together.
constexpr float kDt = 0.02f;

// The engine owns the scene and the scene owns its objects; the pointers here only borrow them.
// Tests build their objects first, then call finishBuild(), then step.
struct LevelFixture : ::testing::Test {
  eng::Engine engine;
  eng::Scene* scene = nullptr;
  eng::Camera* camera = nullptr;
  void SetUp() override {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    scene = &engine.loadEmptyScene("Level");
    eng::Object* cam = scene->createObject("Main");
    cam->setTag("MainCamera");
    camera = cam->add<eng::Camera>();
    // The flag is static and outlives the engine of each test, so a widening left on by one test
    // would leak into the next.
    nos::NOS = false;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.step(kDt);
  }
  // The box is a trigger, so a vehicle passes through it without being stopped, and it is only 1 m
  // deep along the direction of travel. The sprite is there for the pickup to hide.
  nos* pickup(eng::Vec3 at, int max) {
    eng::Object* o = scene->createObject("Pickup");
    o->transform().setPosition(at);
    o->add<eng::SpriteRenderer>();
    auto* box = o->add<eng::BoxCollider>();
    box->setSize({4, 4, 1});
    box->setIsTrigger(true);
    auto* n = o->add<nos>();
    n->Max = max;
    return n;
  }
  /// A body tagged "Player" gliding along +z with no gravity; its collider on a child, or on itself.
  eng::Rigidbody* vehicle(bool colliderOnChild, float speed = 10) {
    // The hull's front starts at z = -2.5 and the trigger's near face is at -0.5. At 10 m/s the 2
    // m between them take 0.2 s, or 10 steps, so the 30 steps the tests run carry it well through.
    eng::Object* root = scene->createObject("Vehicle");
    root->setTag("Player");
    root->transform().setPosition({0, 0, -3});
    eng::Object* hull = colliderOnChild ? scene->createObject("Hull", root) : root;
    hull->setTag("Untagged");
    hull->add<eng::BoxCollider>()->setSize({1, 1, 1});
    auto* body = root->add<eng::Rigidbody>();
    body->setUseGravity(false);
    body->setVelocity({0, 0, speed});
    return body;
  }
};
}  // namespace

TEST_F(LevelFixture, PickupShovesTheVehicleTwelveMetresPerSecondAndHidesItsSprite) {
  nos* n = pickup({0, 0, 0}, 80);
  eng::Rigidbody* body = vehicle(true);
  scene->finishBuild();
  steps(30);
  // 30000 × 0.02 × 0.02 is 12, so the speed goes from 10 to 22. A second shove during the same
  // pass would give 34, so this also proves that the pickup acts once.
  EXPECT_NEAR(body->velocity().z, 10 + 30000 * kDt * kDt, 0.05) << "12 m/s along the pickup's forward";
  EXPECT_FALSE(n->object().get<eng::SpriteRenderer>()->enabled());
  EXPECT_TRUE(n->object().get<eng::BoxCollider>()->enabled()) << "the trigger stays";
  // The widening may still be running or may have ended by now, and an ended one leaves the view
  // at exactly 60.
  EXPECT_TRUE(nos::NOS || camera->fieldOfView == 60);
}

TEST_F(LevelFixture, PickupShovesABikeWhoseBodyRidesOnAChild) {
  // The bike's entry object carries the tag; its body and colliders sit below it.
  pickup({0, 0, 0}, 80);
  eng::Object* entry = scene->createObject("Bike");
  entry->setTag("Player");
  // The body sits one level below the entry object, so the shove has to reach it there and not on
  // the topmost object.
  eng::Object* frame = scene->createObject("rigid_bike", entry);
  frame->setTag("Player");
  frame->transform().setPosition({0, 0, -3});
  eng::Object* hull = scene->createObject("Hull", frame);
  hull->add<eng::BoxCollider>()->setSize({1, 1, 1});
  auto* body = frame->add<eng::Rigidbody>();
  body->setUseGravity(false);
  body->setVelocity({0, 0, 10});
  scene->finishBuild();
  steps(30);
  EXPECT_NEAR(body->velocity().z, 10 + 30000 * kDt * kDt, 0.05);
}

TEST_F(LevelFixture, ACollideronTheVehiclesRootIsIgnored) {
  pickup({0, 0, 0}, 80);
  eng::Rigidbody* body = vehicle(false);
  scene->finishBuild();
  steps(30);
  // Gravity is off and nothing blocks the way, so any change in speed would have to come from the
  // pickup.
  EXPECT_NEAR(body->velocity().z, 10, 0.01);
  EXPECT_FALSE(nos::NOS);
}

TEST_F(LevelFixture, WideningBlendsTowardsMaxThenSnapsToSixty) {
  // The pickup stands 100 m off with no vehicle in the scene, so the widening is driven by the
  // flag alone.
  nos* n = pickup({0, 0, 100}, 80);
  scene->finishBuild();
  steps(1);
  // The flag is set after finishBuild() because a waking pickup clears it.
  nos::NOS = true;
  camera->fieldOfView = 60;
  engine.step(kDt);
  // The first blend is 0.01, so the view moves by (80 - 60) × 0.01 = 0.2 degrees.
  EXPECT_NEAR(camera->fieldOfView, 60.2f, 1e-3) << "fov + (Max - fov) × 0.01";
  int frames = 0;
  // The frame limit turns a widening that never ends into a failed check instead of a hang.
  while (nos::NOS && frames < 1000) {
    engine.step(kDt);
    ++frames;
  }
  EXPECT_FALSE(nos::NOS);
  EXPECT_EQ(camera->fieldOfView, 60);
  EXPECT_GT(n->blend(), 0.01f) << "the blend only grows";
  // A Max at or below the current view ends the widening in its first frame.
  n->Max = 50;
  // The view is already past the target of 50, so there is nothing to widen and the snap to 60
  // comes at once.
  camera->fieldOfView = 70;
  nos::NOS = true;
  engine.step(kDt);
  EXPECT_FALSE(nos::NOS);
  EXPECT_EQ(camera->fieldOfView, 60);
}

TEST_F(LevelFixture, BoostMarkerShowsItsFirstChildAtLevelStart) {
  eng::Object* marker = scene->createObject("Marker");
  // The marker is found by this tag, so the spelling has to match the one the lookup uses.
  marker->setTag("booost");
  eng::Object* arrow = scene->createObject("Arrow", marker);
  // The arrow starts hidden, so finding it active shows that the lookup switched it on.
  arrow->setActive(false);
  auto* look = scene->createObject("Lookup")->add<GCnewone>();
  scene->finishBuild();
  steps(1);
  EXPECT_EQ(look->Bostshashka, marker);
  EXPECT_TRUE(arrow->activeSelf());
}

TEST_F(LevelFixture, GripPullsAnAirborneCarDownWithTwiceGravityAfterThreeTenths) {
  // No wheels and no ground: the controller reports every wheel in the air.
  eng::Object* car = scene->createObject("Car");
  car->add<eng::BoxCollider>()->setSize({2, 1, 4});
  auto* body = car->add<eng::Rigidbody>();
  body->setMass(1000);
  car->add<cars::CarController>();
  auto* grip = car->add<HandleTyreGrip>();
  scene->finishBuild();
  steps(10);  // 0.2 s in the air: no extra pull yet
  const float early = body->velocity().y;
  // Gravity alone gives 9.81 × 0.2 = 1.96 m/s downwards. An extra pull that began at once would
  // give about three times that.
  EXPECT_NEAR(early, -9.81f * 0.2f, 0.1f);
  steps(20);  // now well past 0.3 s: gravity plus twice gravity
  const float before = body->velocity().y;
  steps(10);
  // The change in speed over 10 steps, divided by their 0.2 s, gives the acceleration: one part
  // gravity and two parts grip, 29.4 m/s² in all. Measuring a difference keeps the first 0.3 s out
  // of the result.
  EXPECT_NEAR((body->velocity().y - before) / 0.2f, -9.81f * 3, 0.5f);
  EXPECT_EQ(grip->wheelsOnGround(), 0);
  EXPECT_GT(grip->airborneTime(), 0.3f);
}

TEST_F(LevelFixture, GripOpposesSidewaysSlidingAndPressesDownWithSpeed) {
  eng::Object* ground = scene->createObject("Ground");
  // The box is 1 m thick and centred at -0.5, which puts its top at height 0. The car's underside
  // starts 0.1 m above it.
  ground->transform().setPosition({0, -0.5f, 0});
  ground->add<eng::BoxCollider>()->setSize({400, 1, 400});
  eng::Object* car = scene->createObject("Car");
  car->transform().setPosition({0, 0.6f, 0});
  car->add<eng::BoxCollider>()->setSize({2, 1, 4});
  auto* body = car->add<eng::Rigidbody>();
  body->setMass(1000);
  auto* controller = car->add<cars::CarController>();
  auto* grip = car->add<HandleTyreGrip>();
  scene->finishBuild();
  steps(5);
  // Pretend every wheel touches: the grip reads the controller's flags.
  controller->groundedFL = controller->groundedFR = controller->groundedRL = controller->groundedRR = true;
  // The same slide with the grip off and on: the difference is the grip's 3 × 1000 × 140 × 0.02 N.
  grip->setEnabled(false);
  body->setVelocity({3, 0, 0});
  steps(1);
  const float withoutGrip = 3 - body->velocity().x;
  grip->setEnabled(true);
  body->setVelocity({3, 0, 0});
  steps(1);
  const float withGrip = 3 - body->velocity().x;
  // 3 × 1000 × 140 × 0.02 is 8400 N. On 1000 kg that is 8.4 m/s², and over one step of 0.02 s it
  // takes off 0.168 m/s.
  EXPECT_NEAR(withGrip - withoutGrip, 8400.0f / 1000 * kDt, 0.03f);
  EXPECT_NEAR(grip->sidewaysSpeed(), 3, 0.2f);
}

TEST_F(LevelFixture, AWideningLeftFromThePreviousSceneEndsWhenTheNextLevelsPickupsWake) {
  // The flag has to be raised before finishBuild(), where the pickup wakes. No step follows, so
  // the check sees what waking does and not a widening that ran its course.
  nos::NOS = true;
  pickup({0, 0, 100}, 80);
  scene->finishBuild();
  EXPECT_FALSE(nos::NOS);
}
