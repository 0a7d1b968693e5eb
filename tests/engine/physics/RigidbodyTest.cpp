// Rigid bodies on real simulations: resting contact, force modes, drag, centre of mass, kinematic motion,
// interpolation and teleports.
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physics_test;
using eng::ForceMode;

namespace {
// Steps real simulations and compares bodies with results worked out from mechanics. Most tests
// follow one pattern: make bodies with the fixture's helpers, set their properties, call
// finishBuild(), step, then read either the Rigidbody or the object's transform. Which of the two
// is read matters, since with interpolation the transform trails the physics pose. Gravity and
// drag are switched off where they would blur an exact figure, and tests that need a second,
// unspoilt world load another empty scene into the fixture's scene pointer.
struct RigidbodyTest : PhysicsFixture {};
}  // namespace

TEST_F(RigidbodyTest, BodyFallsAndRestsOnABox) {
  box("Table", {0, 0, 0}, {4, 1, 4});  // top at y = 0.5
  Object* crate = box("Crate", {0.3f, 3, -0.2f}, {1, 1, 1});
  auto* rb = crate->add<eng::Rigidbody>();
  scene->finishBuild();
  // Ten steps are 0.2 s, enough for about 2 m/s but far too short for the 2 m drop to the table.
  steps(10);
  EXPECT_LT(rb->velocity().y, -1.0f) << "it falls under gravity first";
  seconds(3);
  // The table top at 0.5 plus half the crate's height gives 1.0.
  EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.02f) << "resting on the table top";
  EXPECT_NEAR(crate->transform().position().x, 0.3f, 0.01f);
  EXPECT_LT(glm::length(rb->velocity()), 0.02f);
  EXPECT_NEAR(glm::dot(crate->transform().up(), Vec3(0, 1, 0)), 1.0f, 1e-3f) << "it landed flat and stayed upright";
}

TEST_F(RigidbodyTest, EachForceModeChangesVelocityByItsDefinition) {
  struct Case {
    ForceMode mode;
    // Mass and step time enter by mode: Force gives 0.1, Acceleration 0.2, Impulse 5 and
    // VelocityChange 10.
    float expectedDeltaV;  // for a push of 10 along x on a 2 kg body over one 0.02 s step
  } cases[] = {
      {ForceMode::Force, 10.0f / 2 * kDt},
      {ForceMode::Acceleration, 10.0f * kDt},
      {ForceMode::Impulse, 10.0f / 2},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const Case& c : cases) {
    auto* rb = ball("Ball", {0, 10, 0}, 0.5f, 2);
    rb->setUseGravity(false);
    rb->setDrag(0);
    rb->setAngularDrag(0);
    scene->finishBuild();
    steps(1);
    // Starting at 1 rather than 0 shows that the push adds to the velocity instead of replacing
    // it.
    rb->setVelocity({1, 0, 0});
    rb->addForce({10, 0, 0}, c.mode);
    steps(1);
    EXPECT_NEAR(rb->velocity().x - 1, c.expectedDeltaV, 1e-4f) << "mode " << int(c.mode);
    // A force that was not cleared would act again here and double the change, for example from
    // 0.1 to 0.2.
    steps(1);
    EXPECT_NEAR(rb->velocity().x - 1, c.expectedDeltaV, 1e-4f) << "a push lasts one step, mode " << int(c.mode);
    // Each case gets a new world, so the ball of the last case cannot be in the way of the next,
    // which starts at the same place.
    scene = &engine.loadEmptyScene("Next");
  }
}

TEST_F(RigidbodyTest, TorqueModesAndForceAtPositionTurnTheBody) {
  auto* rb = ball("Ball", {0, 10, 0}, 0.5f, 2);  // inertia 0.4·m·r² = 0.2 about every axis
  rb->setUseGravity(false);
  rb->setAngularDrag(0);
  scene->finishBuild();
  steps(1);
  rb->addTorque({0, 1, 0}, ForceMode::Impulse);
  steps(1);
  EXPECT_NEAR(rb->angularVelocity().y, 1 / 0.2f, 1e-3f);
  // VelocityChange ignores inertia, so -5 cancels exactly the 1 / 0.2 = 5 rad/s left by the
  // impulse above.
  rb->addTorque({0, -5, 0}, ForceMode::VelocityChange);
  steps(1);
  EXPECT_NEAR(rb->angularVelocity().y, 0, 1e-3f);
  // A push off-centre: linear change as at the centre, plus the turn of its lever arm.
  rb->addForceAtPosition({0, 0, 4}, rb->worldCenterOfMass() + Vec3(0.5f, 0, 0), ForceMode::Impulse);
  steps(1);
  EXPECT_NEAR(rb->velocity().z, 2, 1e-3f);
  // The lever (0.5, 0, 0) crossed with the impulse (0, 0, 4) is (0, -2, 0), and divided by the
  // inertia 0.2 that is -10 rad/s.
  EXPECT_NEAR(rb->angularVelocity().y, -0.5f * 4 / 0.2f, 1e-3f);
}

TEST_F(RigidbodyTest, DragDividesVelocityEveryStep) {
  auto* rb = ball("Ball", {0, 10, 0});
  rb->setUseGravity(false);
  rb->setDrag(0.5f);
  rb->setAngularDrag(2);
  scene->finishBuild();
  rb->setVelocity({10, 0, 0});
  rb->setAngularVelocity({0, 4, 0});
  seconds(1);
  // v /= 1 + drag·dt each step, for 50 steps.
  EXPECT_NEAR(rb->velocity().x, 10 / std::pow(1 + 0.5f * kDt, 50.0f), 1e-4f);
  // This is about 4 / 7.107 = 0.563. Smooth exponential decay would give 0.541, so the tolerance
  // tells the two formulas apart.
  EXPECT_NEAR(rb->angularVelocity().y, 4 / std::pow(1 + 2 * kDt, 50.0f), 1e-4f);
}

TEST_F(RigidbodyTest, MovingTheCentreOfMassLeavesTheBodyWhereItIs) {
  ground();
  Object* plank = box("Plank", {0, 3, 0}, {2, 0.2f, 0.5f});
  auto* rb = plank->add<eng::Rigidbody>();
  rb->setMass(10);
  rb->setAngularDrag(0);
  rb->setUseGravity(false);
  scene->finishBuild();
  steps(1);
  // The body must be turning here: without spin every point has the same velocity, and the check
  // on point velocity below would prove little.
  rb->setAngularVelocity({0, 0, 2});
  rb->setVelocity({1, 0, 0});
  steps(5);
  const Vec3 before = plank->transform().position();
  const Quat turnBefore = plank->transform().rotation();
  // Taken at the object's origin, a fixed point of the plank. The velocity of the centre of mass
  // itself has to change when the centre moves on a spinning body.
  const Vec3 originVelocity = rb->getPointVelocity(rb->position());
  const Vec3 inertiaBefore = rb->inertiaTensor();
  rb->setCenterOfMass({0.8f, -0.1f, 0});
  EXPECT_NEAR(glm::length(rb->position() - before), 0, 1e-5f) << "the object does not jump";
  EXPECT_NEAR(glm::length(rb->getPointVelocity(rb->position()) - originVelocity), 0, 1e-5f)
      << "material points keep their velocity";
  EXPECT_NEAR(glm::length(rb->worldCenterOfMass() - plank->transform().transformPoint({0.8f, -0.1f, 0})), 0, 1e-5f);
  // A shift of 0.8 along x moves 10 kg away from the y axis, which by the parallel axis theorem
  // adds about 10 × 0.64 = 6.4.
  EXPECT_GT(rb->inertiaTensor().y, inertiaBefore.y) << "automatic inertia follows the new centre";
  steps(1);
  EXPECT_LT(glm::length(plank->transform().position() - before), 0.1f);
  EXPECT_GT(glm::dot(plank->transform().rotation(), turnBefore), 0.99f);

  // A written inertia stays when the centre moves again, as the bike's start-up relies on.
  const Vec3 saved = rb->inertiaTensor();
  rb->setCenterOfMass({0, -0.5f, 0});
  // Order matters: this write comes after one move of the centre and before another, so the last
  // move is the one that must leave the tensor alone. The comparison is exact.
  rb->setInertiaTensor(saved);
  rb->setCenterOfMass({0.2f, -0.5f, 0.1f});
  EXPECT_EQ(rb->inertiaTensor(), saved);
}

TEST_F(RigidbodyTest, LowCentreOfMassKeepsATippedBodyUpright) {
  ground();
  // A tall box tipped by 30°: with the centre of mass at its base it rights itself, with the default it falls over.
  auto tipped = [&](bool lowCentre) {
    Object* post = box("Post", {0, 1.2f, 0}, {0.4f, 2, 0.4f}, eng::quatFromEuler({0, 0, 30}));
    auto* rb = post->add<eng::Rigidbody>();
    // The post reaches 1 below its origin, so this centre lies 0.5 beneath its foot. With the
    // default centre it tips over beyond about 11°, the angle whose tangent is 0.2 / 1, and it
    // starts at 30°.
    if (lowCentre) rb->setCenterOfMass({0, -1.5f, 0});
    return post;
  };
  Object* low = tipped(true);
  scene->finishBuild();
  seconds(4);
  EXPECT_GT(low->transform().up().y, 0.95f);
  // The first post is finished with before this load; `low` must not be used after it.
  scene = &engine.loadEmptyScene("Second");
  ground();
  Object* plain = tipped(false);
  scene->finishBuild();
  seconds(4);
  EXPECT_LT(plain->transform().up().y, 0.3f);
}

TEST_F(RigidbodyTest, KinematicBodyMovesByScriptWithDerivedVelocityAndCarriesALoad) {
  Object* platform = box("Platform", {0, 0, 0}, {6, 0.5f, 6});
  auto* rb = platform->add<eng::Rigidbody>();
  rb->setIsKinematic(true);
  // The platform's top is at 0.25, so the crate starts 0.01 above it and has the next second to
  // settle.
  Object* crate = box("Crate", {0, 0.76f, 0}, {1, 1, 1});
  auto* load = crate->add<eng::Rigidbody>();
  scene->finishBuild();
  seconds(1);
  for (int i = 0; i < 100; ++i) {
    // Each target is built from the position the previous step reached, so one step must follow
    // each call.
    rb->movePosition(rb->position() + Vec3(0.02f, 0, 0));  // 1 m/s
    steps(1);
  }
  EXPECT_NEAR(rb->velocity().x, 1, 1e-3f) << "velocity from the pose change";
  EXPECT_NEAR(platform->transform().position().x, 2, 1e-3f);
  EXPECT_NEAR(load->velocity().x, 1, 0.05f) << "friction carries what stands on it";
  // The crate may slip a little while friction brings it up to speed, hence the wide tolerance.
  EXPECT_NEAR(crate->transform().position().x - platform->transform().position().x, 0, 0.3f);
}

TEST_F(RigidbodyTest, ForcesDoNotMoveKinematicBodiesAndFrozenBodiesDoNotTurn) {
  Object* k = box("Kinematic", {0, 5, 0}, {1, 1, 1});
  auto* kb = k->add<eng::Rigidbody>();
  kb->setIsKinematic(true);
  auto* frozen = ball("Frozen", {5, 5, 0});
  frozen->setUseGravity(false);
  frozen->setFreezeRotation(true);
  scene->finishBuild();
  // Gravity is still on for this body as well, so the exact position check below covers both the
  // push and the fall.
  kb->addForce({1000, 0, 0});
  frozen->addTorque({0, 100, 0}, ForceMode::Impulse);
  seconds(1);
  EXPECT_EQ(k->transform().position(), Vec3(0, 5, 0));
  EXPECT_EQ(frozen->angularVelocity(), Vec3(0.0f));
}

TEST_F(RigidbodyTest, SettingTheTransformTeleportsTheBody) {
  ground();
  auto* rb = ball("Ball", {0, 5, 0});
  scene->finishBuild();
  seconds(0.5f);
  const Vec3 v = rb->velocity();
  // Written to the transform, not the body: the next step has to notice the change and take it
  // over.
  rb->object().transform().setPosition({10, 3, 0});
  steps(1);
  EXPECT_NEAR(rb->position().x, 10, 1e-4f);
  // Velocity is updated first and then moves the body. With v.y near -4.9 the height becomes about
  // 3 - 5.1 × 0.02 = 2.90.
  EXPECT_NEAR(rb->position().y, 3 + (v.y - 9.81f * kDt) * kDt, 1e-3f) << "from the new place, with its velocity";
  rb->setPosition({-4, 2, 0});
  EXPECT_EQ(rb->object().transform().position(), Vec3(-4, 2, 0));
  // No step runs between the teleport and this cast, so the collision world must already hold the
  // new pose.
  auto hit = world().raycast({-4, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit->collider->object(), &rb->object()) << "ray casts see a teleport at once";
}

TEST_F(RigidbodyTest, InterpolationBlendsTheLastTwoPhysicsPoses) {
  auto* rb = ball("Ball", {0, 5, 0});
  rb->setUseGravity(false);
  rb->setInterpolate(true);
  auto* plain = ball("Plain", {0, 8, 0});
  plain->setUseGravity(false);
  scene->finishBuild();
  steps(1);
  rb->setVelocity({1, 0, 0});
  plain->setVelocity({1, 0, 0});
  steps(2);  // physics x = 0.04 now, 0.02 one step before
  // Time that does not fill a step is kept. It moves the blend on but leaves the physics pose at
  // 0.04.
  engine.step(0.005f);  // a quarter of a step past the last one, no new step
  EXPECT_NEAR(rb->position().x, 0.04f, 1e-5f);
  EXPECT_NEAR(rb->object().transform().position().x, 0.02f + 0.25f * 0.02f, 1e-5f);
  EXPECT_NEAR(plain->object().transform().position().x, 0.04f, 1e-5f) << "without interpolation the transform is the physics pose";
  engine.step(0.01f);  // three quarters
  EXPECT_NEAR(rb->object().transform().position().x, 0.02f + 0.75f * 0.02f, 1e-5f);
  // The leftover 0.015 plus 0.01 makes 0.025: one step of 0.02 is taken and 0.005, a quarter,
  // remains.
  engine.step(0.01f);  // one step and a quarter: one new step
  EXPECT_NEAR(rb->position().x, 0.06f, 1e-5f);
  EXPECT_NEAR(rb->object().transform().position().x, 0.04f + 0.25f * 0.02f, 1e-5f);
}

TEST_F(RigidbodyTest, CompoundOfChildCollidersMovesAsOne) {
  ground();
  Object* cart = scene->createObject("Cart");
  cart->transform().setPosition({0, 2, 0});
  auto* rb = cart->add<eng::Rigidbody>();
  rb->setMass(4);
  Object* left = box("Left", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
  // The box collider already exists when its object goes under the cart, so it has to join the
  // cart's body on reparenting.
  left->setParent(cart, false);
  left->transform().setLocalPosition({-1, 0, 0});
  Object* right = scene->createObject("Right", cart);
  right->transform().setLocalPosition({1, 0, 0});
  auto* capsule = right->add<eng::CapsuleCollider>();
  capsule->setRadius(0.25f);
  // A height of twice the radius leaves no straight middle part, so the capsule is a plain ball.
  capsule->setHeight(0.5f);
  capsule->setDirection(0);
  scene->finishBuild();
  // Mass shared by volume: the box (0.125 m³) outweighs the capsule (a ball of radius 0.25 here).
  const float ballVolume = 4.18879f * 0.25f * 0.25f * 0.25f;
  // The ball's volume is about 0.0654, so the centre lies at -0.0596 / 0.1904, about -0.31,
  // towards the box on the left.
  EXPECT_NEAR(rb->centerOfMass().x, (ballVolume - 0.125f) / (ballVolume + 0.125f), 1e-3f);
  seconds(3);
  EXPECT_NEAR(cart->transform().position().y, 0.25f, 0.05f) << "resting on the box below it";
  EXPECT_NEAR(glm::dot(cart->transform().up(), Vec3(0, 1, 0)), 1, 0.05f);
  auto hit = world().raycast({1, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit);
  // The hit names the child's collider, while the body it belongs to is the parent's.
  EXPECT_EQ(hit->collider->attachedRigidbody(), rb);
  EXPECT_EQ(&hit->collider->object(), right);
}

TEST_F(RigidbodyTest, InstantiatedBodyIsAnIndependentCopy) {
  ground();
  auto* rb = ball("Ball", {0, 1, 0});
  rb->setMass(3);
  rb->setDrag(0.2f);
  scene->finishBuild();
  // Copied after finishBuild(), so the new body has to join a scene that is already running.
  Object* copy = scene->instantiate(rb->object(), Vec3(5, 4, 0), Quat(1, 0, 0, 0));
  auto* copyBody = copy->get<eng::Rigidbody>();
  ASSERT_NE(copyBody, nullptr);
  ASSERT_NE(copy->get<eng::SphereCollider>(), nullptr);
  EXPECT_EQ(copyBody->mass(), 3);
  EXPECT_EQ(copyBody->drag(), 0.2f);
  seconds(2);
  EXPECT_NEAR(copy->transform().position().x, 5, 0.01f);
  // It comes to rest at its radius, 0.25, which shows that the collider was copied at its size and
  // works.
  EXPECT_NEAR(copy->transform().position().y, 0.25f, 0.02f);
  EXPECT_NEAR(rb->object().transform().position().x, 0, 0.01f);
}

TEST_F(RigidbodyTest, BadNumbersAreRefusedWithALogLine) {
  auto* rb = ball("Ball", {0, 10, 0});
  scene->finishBuild();
  std::size_t from = eng::Log::instance().history().size();
  rb->addForce({NAN, 0, 0});
  rb->setVelocity({0, INFINITY, 0});
  // A NaN or infinity that got in would spread to velocity and position in this step, so the
  // finite checks come after it.
  steps(1);
  EXPECT_TRUE(eng::Log::instance().findSince(from, "Rigidbody::addForce()"));
  EXPECT_TRUE(std::isfinite(rb->velocity().y));
  EXPECT_TRUE(std::isfinite(rb->position().x));
}
