// Collisions: "began" once per new touching pair, to both sides, with the other side, point, normal and impulse.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physics_test;

namespace {
// Drops, re-drops and pushes bodies through the engine, then compares the contacts that were
// reported with the ones the motion should have caused. A recorder on an object appends a text
// line to the fixture's shared list and keeps the Collision itself, so order and counts come from
// the list and contact details from the recorder. Recorders are attached before finishBuild() so
// that the first contact is not missed.
struct CollisionTest : PhysicsFixture {};
}  // namespace

TEST_F(CollisionTest, DroppedBoxBeginsOneCollisionWithBothSidesTold) {
  Object* floor = ground();
  record(floor);
  Object* crate = box("Crate", {0, 2, 0}, {1, 1, 1});
  auto* rb = crate->add<eng::Rigidbody>();
  rb->setMass(5);
  auto* crateLog = record(crate);
  auto* floorLog = floor->get<EventRecorder>();
  scene->finishBuild();
  seconds(3);  // lands, settles, rests
  // Comparing the whole list also fails on a repeated line, so a crate that settles and rests must
  // not begin again.
  EXPECT_EQ(events, (std::vector<std::string>{"Ground collide Crate", "Crate collide Ground"}));
  ASSERT_EQ(crateLog->collisions.size(), 1u);
  const eng::Collision& c = crateLog->collisions[0];
  EXPECT_EQ(c.collider, floor->get<eng::Collider>());
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_NEAR(c.normal.y, 1, 1e-3f) << "from the other side towards the receiver";
  EXPECT_NEAR(c.point.y, 0, 0.05f);
  EXPECT_GT(c.impulse.y, 5 * 5.0f * 0.5f) << "enough to stop the fall of about 6 m/s";
  // The crate's underside starts at 2 - 0.5 = 1.5 above the floor, giving sqrt(2 × 9.81 × 1.5),
  // about 5.4 m/s downwards.
  EXPECT_NEAR(c.relativeVelocity.y, -std::sqrt(2 * 9.81f * 1.5f), 0.3f) << "impact speed";
  const eng::Collision& f = floorLog->collisions.at(0);
  EXPECT_EQ(f.gameObject, crate);
  EXPECT_EQ(f.rigidbody, rb);
  EXPECT_NEAR(f.normal.y, -1, 1e-3f);
  EXPECT_NEAR(f.impulse.y, -c.impulse.y, 1e-3f);
}

TEST_F(CollisionTest, BouncingAgainBeginsAgainAndCollidersOnChildrenReportToTheBody) {
  ground();
  Object* cart = scene->createObject("Cart");
  cart->setTag("Player");
  cart->transform().setPosition({0, 1, 0});
  auto* rb = cart->add<eng::Rigidbody>();
  record(cart);
  Object* bumper = scene->createObject("Bumper", cart);
  // The sphere's underside starts at 0.7 and the obstacle's top is at 0.55, so the first contact
  // comes after a fall of 0.15.
  bumper->add<eng::SphereCollider>()->setRadius(0.3f);
  record(bumper);
  Object* obstacle = box("Obstacle", {0, 0.5f, 0}, {1, 0.1f, 1});
  auto* obstacleLog = record(obstacle);
  scene->finishBuild();
  seconds(1);
  EXPECT_EQ(count("Obstacle collide Cart"), 1) << "the colliding body's object";
  EXPECT_EQ(count("Cart collide Obstacle"), 1);
  EXPECT_EQ(count("Bumper collide Obstacle"), 1);
  EXPECT_TRUE(obstacleLog->collisions.at(0).gameObject->compareTag("Player"));
  EXPECT_EQ(&obstacleLog->collisions.at(0).collider->object(), bumper);
  // Lift it clear and drop it again: a new touching pair.
  rb->setPosition({0, 2, 0});
  // Clearing the speed makes the second drop start from rest.
  rb->setVelocity({0, 0, 0});
  seconds(1.5f);
  EXPECT_EQ(count("Cart collide Obstacle"), 2);
}

TEST_F(CollisionTest, KinematicObstacleHittingABodyIsACollisionButStaticAndKinematicNeverMeet) {
  ground();
  Object* ram = box("Ram", {-3, 0.5f, 0}, {1, 1, 1});
  auto* kb = ram->add<eng::Rigidbody>();
  kb->setIsKinematic(true);
  record(ram);
  Object* crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
  crate->add<eng::Rigidbody>();
  scene->finishBuild();
  // The gap is 2.0 and the ram advances 0.05 a step, so it arrives after about 40 steps and pushes
  // for the rest.
  for (int i = 0; i < 100; ++i) {
    kb->movePosition(kb->position() + Vec3(0.05f, 0, 0));
    steps(1);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"Ram collide Crate"})) << "sliding on the ground is no collision for it";
  EXPECT_GT(crate->transform().position().x, 1.5f) << "pushed along";
}
