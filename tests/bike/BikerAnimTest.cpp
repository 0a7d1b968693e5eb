// The rider: lean and weight ease at their rates, low-speed and reverse layers by speed, and the ragdoll
// copy that a crash puts out and a restart takes back.
#include "bike/BikerAnim.h"
#include "engine/anim/Animator.h"
#include "tests/bike/BikeFixture.h"

namespace {
// Puts a minimal rider with BikerAnim and an Animator on the fixture's bike and checks what a few
// frames do to them. spawnRider has to come first in each test, since it builds the rider, the
// inactive ragdoll and the links that BikerAnim needs. A test then changes the hub or the bike,
// steps frames, and reads BikerAnim's values, the Animator or the scene.
struct Rider : BikeFixture {
  BikerAnim* anim = nullptr;
  eng::Animator* animator = nullptr;
  eng::Object* rider = nullptr;
  eng::Object* ragdoll = nullptr;

  // Gives the rider and the ragdoll the same name/root/Hips nesting, so a path such as "root/Hips"
  // resolves below either one.
  static eng::Object* bones(eng::Scene& s, eng::Object* parent, const char* name) {
    eng::Object* o = s.createObject(name, parent);
    eng::Object* root = s.createObject("root", o);
    s.createObject("Hips", root);
    return o;
  }
  void spawnRider(const char* bikeName = "rigid_bike") {
    spawn();
    bike->object().setName(bikeName);
    rider = bones(*scene, &bike->object(), "biker");
    animator = rider->add<eng::Animator>();
    eng::Object* joint = scene->createObject("fakeCharPhysJoint", &bike->object());
    ragdoll = bones(*scene, nullptr, "char_ragDoll");
    ragdoll->setActive(false);
    anim = rider->add<BikerAnim>();
    anim->fakeCharPhysJoint = &joint->transform();
    anim->bikeRideOn = &bike->object();
    anim->ragDoll = ragdoll;
    steps(1);
  }
  /// Floats at a steady speed, clear of the ground, upright.
  void cruise(float kmh) {
    // Without gravity the bike neither falls nor gathers speed, so the speed set below still holds
    // when the frame runs. Dividing by 3.6 turns km/h into m/s: 10 km/h is 2.78.
    body->setUseGravity(false);
    bike->transform().setPosition({0, 5, 0});
    body->setVelocity({0, 0, kmh / 3.6f});
    steps(1);
  }
};
}  // namespace

TEST_F(Rider, LeanFollowsTheSteeringAtEightASecondAndStopsAtIt) {
  spawnRider();
  hub->Horizontal = -0.5f;
  steps(3);
  EXPECT_NEAR(anim->lean(), -0.48f, 1e-4f) << "8 a second for three frames";
  EXPECT_NEAR(animator->getFloat("lean"), anim->lean(), 1e-6f) << "sent as it moves";
  steps(20);
  EXPECT_NEAR(anim->lean(), -0.5f, 1e-6f) << "and no further than the steering";
  hub->Horizontal = 0;
  steps(20);
  EXPECT_NEAR(anim->lean(), 0, 0.121f) << "back within one step of upright";
}

TEST_F(Rider, ThrottleNeverRaisesTheWeightButTheWeightStickDoes) {
  spawnRider();
  hub->Vertical = 1;
  steps(20);
  EXPECT_EQ(anim->moveAlong(), 0);
  hub->Vertical = 0;
  hub->VerticalMassShift = 1;
  steps(10);
  // Ten frames of 0.02 s at 3 a second make 0.6, still short of the stick's 1, so this measures
  // the rate and not the end stop.
  EXPECT_NEAR(anim->moveAlong(), 0.6f, 1e-4f) << "3 a second";
}

TEST_F(Rider, LowSpeedAndReverseLayersFollowTheSpeed) {
  struct Case {
    float kmh;
    bool reverse;
    float layer3, layer2, speed;
  };
  // Crossing 15 km/h resets everything; at 6 km/h in reverse the push plays at full speed, at 1.5 at half.
  for (const Case c : {Case{10, false, 1.0f / 3, 0, 1}, Case{16, false, 0, 0, 1}, Case{6, true, 0, 1, 1},
                       Case{1.5f, true, 0, 1, 0.5f}}) {
    // The test framework ran SetUp once before the body. Running it again ahead of spawnRider
    // gives each row its own bike and rider.
    SetUp();
    spawnRider();
    bike->isReverseOn = c.reverse;
    cruise(c.kmh);
    // The 1/3 expected at 10 km/h equals 1 - 10/15.
    EXPECT_NEAR(animator->getLayerWeight(3), c.layer3, 0.01f) << c.kmh << " km/h";
    EXPECT_NEAR(animator->getLayerWeight(2), c.layer2, 1e-4f) << c.kmh << " km/h";
    EXPECT_NEAR(animator->speed, c.speed, 0.04f) << c.kmh << " km/h";
  }
}

TEST_F(Rider, ACrashPutsOutOneRagdollAndARestartTakesItBack) {
  spawnRider();
  bike->crashed = true;
  steps(1);
  EXPECT_TRUE(anim->ragdollOut());
  ASSERT_NE(scene->find(BikerAnim::kRagdollCopy), nullptr);
  EXPECT_FALSE(rider->findChild("root/Hips")->activeSelf());
  steps(5);
  int copies = 0;
  // A name lookup would return one object and hide a second copy, so every live object is counted
  // after six crashed frames.
  for (auto& o : scene->objects()) copies += !o->isDestroyed() && o->name() == BikerAnim::kRagdollCopy;
  EXPECT_EQ(copies, 1) << "one copy per crash";
  hub->restartBike = true;
  steps(1);
  hub->restartBike = false;
  steps(1);
  EXPECT_EQ(scene->find(BikerAnim::kRagdollCopy), nullptr);
  EXPECT_TRUE(rider->findChild("root/Hips")->activeSelf());
  EXPECT_FALSE(anim->ragdollOut());
}

TEST_F(Rider, OnlyTheBikeNamedRigidBikeThrowsItsRider) {
  spawnRider("other_bike");
  bike->crashed = true;
  steps(3);
  EXPECT_FALSE(anim->ragdollOut());
  // Three frames pass after the crash, more than the single frame that is enough to throw the
  // rider of "rigid_bike".
  EXPECT_EQ(scene->find(BikerAnim::kRagdollCopy), nullptr);
}
