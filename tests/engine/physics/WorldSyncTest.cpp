// Keeping Bullet in step with the scene: static colliders moved through a parent or re-parented, triggers
// riding on a body, bodies switched to kinematic, disabled or destroyed, and sleep.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physics_test;

namespace {
struct WorldSyncTest : PhysicsFixture {
  // Returns the object of the collider met within 20 m straight down, or nullptr if there is none,
  // so a test can ask where a collider really is in the physics world.
  Object* hitBelow(const Vec3& from) {
    auto hit = world().raycast(from, {0, -1, 0}, 20);
    return hit ? &hit->collider->object() : nullptr;
  }
};
}  // namespace

TEST_F(WorldSyncTest, StaticCollidersFollowTheirAncestorsAndNewParents) {
  Object* level = scene->createObject("Level");
  Object* group = scene->createObject("Group", level);
  Object* block = box("Block", {0, 0, 0}, {1, 1, 1});
  block->setParent(group, false);
  Object* other = scene->createObject("Other");
  other->transform().setPosition({0, 0, 50});
  scene->finishBuild();
  steps(1);
  EXPECT_EQ(hitBelow({0, 5, 0}), block);
  level->transform().setPosition({10, 0, 0});  // a grandparent moves
  steps(1);
  EXPECT_EQ(hitBelow({0, 5, 0}), nullptr);
  EXPECT_EQ(hitBelow({10, 5, 0}), block);
  // Block's local position is zero, so under Other it lands at z = 50.
  block->setParent(other, false);  // same local pose, new parent
  steps(1);
  EXPECT_EQ(hitBelow({0, 5, 50}), block);
  // A link left over from the old parent would drag the block away from the ray here.
  level->transform().setPosition({-10, 0, 0});  // no longer its ancestor
  steps(1);
  EXPECT_EQ(hitBelow({0, 5, 50}), block);
  block->transform().setLocalScale({6, 1, 1});
  steps(1);
  // Six times as wide, the block spans x from −3 to 3; at its old width it ended at 0.5 and the
  // ray at 2.5 would miss.
  EXPECT_EQ(hitBelow({2.5f, 5, 50}), block) << "a new scale rebuilds the shape";
}

TEST_F(WorldSyncTest, StaticColliderJoinsABodyPutAboveItsParent) {
  Object* group = scene->createObject("Group");
  Object* block = box("Block", {0, 0, 0}, {1, 1, 1});
  block->setParent(group, false);
  auto* cart = ball("Cart", {0, 0, 10});
  cart->setUseGravity(false);
  scene->finishBuild();
  steps(1);
  // Shows that the block starts out static, so the later check proves a real change.
  EXPECT_EQ(block->get<eng::BoxCollider>()->attachedRigidbody(), nullptr);
  group->setParent(&cart->object(), true);  // the block's ancestor, not the block, changes parent
  steps(1);
  EXPECT_EQ(block->get<eng::BoxCollider>()->attachedRigidbody(), cart) << "a body above it now carries it";
}

TEST_F(WorldSyncTest, TriggerRidingOnABodyMeetsStaticColliders) {
  box("Wall", {5, 1, 0}, {1, 2, 4});
  auto* cart = ball("Cart", {0, 1, 0});
  cart->setUseGravity(false);
  Object* sensor = scene->createObject("Sensor", &cart->object());
  auto* zone = sensor->add<eng::BoxCollider>();
  zone->setSize({1, 1, 1});
  zone->setIsTrigger(true);
  // Only the cart records, not the sensor: the event has to travel up to the object with the body.
  recordTriggers(&cart->object());
  scene->finishBuild();
  steps(1);
  cart->setVelocity({2, 0, 0});
  // Stopping at 2.1 s leaves about five steps to notice the overlap while the ball is still short
  // of the wall.
  seconds(2.1f);  // the sensor's front reaches the wall's face (x = 4.5) at 2 s, the ball itself at 2.125 s
  EXPECT_EQ(count("Cart enter Wall"), 1);
  EXPECT_EQ(zone->attachedRigidbody(), cart);
}

TEST_F(WorldSyncTest, BodiesSwitchedOffOrToKinematicAndDestroyedBodiesLeaveStaticColliders) {
  ground();
  auto* rb = ball("Ball", {0, 3, 0});
  scene->finishBuild();
  seconds(0.3f);
  rb->setIsKinematic(true);
  // The ball is caught in mid-air after falling about 0.44 m, so staying put can't be the work of
  // the ground.
  const Vec3 held = rb->position();
  seconds(0.5f);
  EXPECT_EQ(rb->position(), held) << "kinematic: gravity no longer moves it";
  rb->setIsKinematic(false);
  seconds(0.5f);
  EXPECT_LT(rb->position().y, held.y - 0.5f);

  rb->setEnabled(false);
  steps(1);
  // The ray starts above the ball and would meet it first if its collider were still there.
  EXPECT_EQ(hitBelow({0, 10, 0}), scene->find("Ground")) << "a disabled body takes its colliders out";
  rb->setEnabled(true);
  steps(1);
  EXPECT_EQ(hitBelow({0, 10, 0}), &rb->object());
  // Kept beforehand, since rb must not be used once the component is destroyed.
  Object* ballObject = &rb->object();
  // The cast picks the component as the thing to destroy, so the object and its collider stay.
  scene->destroy(static_cast<eng::Component*>(rb));
  steps(2);
  const Vec3 stays = ballObject->transform().position();
  seconds(0.5f);
  EXPECT_EQ(ballObject->transform().position(), stays);
  EXPECT_EQ(hitBelow({0, 10, 0}), ballObject) << "its collider lives on as a static one";
}

TEST_F(WorldSyncTest, RestingBodiesSleepAndWakeButVehiclesNever) {
  ground();
  auto* rb = ball("Ball", {0, 0.25f, 0});
  // Set 10 m to the side, so the car can't touch the ball and keep it awake.
  TestCar car = makeCar(*scene, {10, TestCar::restHeight(), 0});
  scene->finishBuild();
  seconds(4);
  EXPECT_TRUE(rb->isSleeping());
  EXPECT_FALSE(car.body->isSleeping());
  EXPECT_TRUE(car.body->neverSleep());
  // A velocity change ignores mass, so the ball should move at about 2 m/s after one step, which
  // also shows that the push wasn't lost on a sleeping body.
  rb->addForce({0, 0, 2}, eng::ForceMode::VelocityChange);
  steps(1);
  EXPECT_FALSE(rb->isSleeping());
  EXPECT_NEAR(rb->velocity().z, 2, 0.1f);
}
