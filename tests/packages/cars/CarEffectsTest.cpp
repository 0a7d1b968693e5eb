// Car effects driven by a real car: a handbrake slide leaves marks and smoke, a drop from a height lands
// with dust, a shove lights the exhaust flame, and gentle driving throws off nothing.
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkidMarks.h"
#include "packages/cars/CarEffects.h"
#include "tests/packages/cars/CarFixture.h"

namespace {
// Puts a car on flat ground with smoke, glow and skid marks wired to a CarEffects on the car's own
// object, then lets the tests drive or shove it and read what was thrown off. rig fills in the
// links before it calls start, so the effects have their targets from the first step. Each test
// calls rig once, before anything else.
struct CarEffectsTest : CarFixture {
  cars::CarEffects* fx = nullptr;
  eng::ParticleSystem* smoke = nullptr;
  eng::ParticleSystem* glow = nullptr;
  eng::SkidMarks* marks = nullptr;
  void rig(eng::Vec3 at = {0, 0.05f, 0}) {
    flatGround();
    spawn(cars::CarSettings{}, at);
    smoke = eng::ParticleSystem::create(*scene, "Smoke", false);
    glow = eng::ParticleSystem::create(*scene, "Glow", true);
    marks = eng::SkidMarks::create(*scene);
    fx = car.controller->object().add<cars::CarEffects>();
    fx->car = car.controller;
    fx->smoke = smoke;
    fx->glow = glow;
    fx->skids = marks;
    fx->exhausts = {{-0.4f, 0.3f, -2.2f}};
    start();
  }
};
}  // namespace

TEST_F(CarEffectsTest, GentleDrivingThrowsOffNothing) {
  rig();
  drive(0.3f, 0, 0, false, 3);
  drive(0, 0, 0, false, 1);
  // The car has to be moving, otherwise the zeros below would hold for a parked car as well.
  EXPECT_GT(speedKmh(), 10);
  EXPECT_EQ(marks->segmentCount(), 0) << "no marks";
  EXPECT_EQ(smoke->aliveCount(), 0) << "no smoke";
  EXPECT_EQ(fx->flameLeft(), 0) << "no flame";
  EXPECT_EQ(fx->landings(), 0);
}

TEST_F(CarEffectsTest, AHandbrakeTurnLeavesMarksAndSmoke) {
  rig();
  drive(1, 0, 0, false, 4);
  drive(0, 0, 1, true, 0.8f);
  EXPECT_GT(marks->segmentCount(), 10) << "marks behind the sliding wheels";
  EXPECT_GT(smoke->aliveCount(), 10) << "tyre smoke";
  // Entries 2 and 3 of slide() are the rear wheels. One of them sliding is enough.
  EXPECT_GT(std::max(fx->slide()[2], fx->slide()[3]), 0.0f) << "the rear wheels slide";
}

TEST_F(CarEffectsTest, ADropLandsWithDustButAShortHopDoesNot) {
  // Spawning at 0.4 m instead of 0.05 makes the car drop a little onto its springs during the
  // start.
  rig({0, 0.4f, 0});
  EXPECT_EQ(fx->landings(), 0) << "settling on the springs is not a landing";
  // A hop off the springs: a moment in the air and a soft touch-down.
  car.body->setVelocity(car.body->velocity() + eng::Vec3(0, 2.5f, 0));
  const cars::CarController& c = *car.controller;
  auto onGround = [&] { return c.groundedFL || c.groundedFR || c.groundedRL || c.groundedRR; };
  bool leftTheGround = false;
  // At 2.5 m/s upwards the hop lasts about half a second, so the 1.2 s of this loop cover both
  // take-off and touch-down.
  for (int i = 0; i < 60; ++i) {
    run(0.02f);
    leftTheGround = leftTheGround || !onGround();
  }
  ASSERT_TRUE(leftTheGround) << "the hop must leave the ground to test anything";
  ASSERT_TRUE(onGround());
  EXPECT_EQ(fx->landings(), 0) << "a hop is not a landing";
  EXPECT_EQ(smoke->aliveCount(), 0) << "and throws no dust";
  car.body->setPosition({0, 6, 0});
  run(2);
  // A 6 m fall takes about 1.1 s of the two. Exactly one landing is expected, so bouncing on the
  // springs must not add another.
  EXPECT_EQ(fx->landings(), 1);
  EXPECT_GT(smoke->aliveCount(), 0) << "dust";
}

TEST_F(CarEffectsTest, AShoveLightsTheFlameForAWhile) {
  rig();
  drive(0.5f, 0, 0, false, 1);
  // 12 m/s is added at once, a jump of 43 km/h that the half-open throttle could not produce in a
  // step.
  car.body->setVelocity(car.body->velocity() + car.controller->object().transform().forward() * 12.0f);
  drive(0.5f, 0, 0, false, 0.2f);
  EXPECT_GT(fx->flameLeft(), 1) << "lit by the shove";
  EXPECT_GT(glow->aliveCount(), 0) << "flame particles";
  drive(0.5f, 0, 0, false, 2);
  // The flame must outlast the first 0.2 s and be gone 2 s later.
  EXPECT_EQ(fx->flameLeft(), 0) << "and out again";
}
