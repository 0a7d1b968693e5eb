// The bike's physics step on a small world: reverse at a standstill, full power, ESP, braking with the
// front wheel up, restarts, crash windows, spring restoration and the wheel visuals.
#include <cmath>

#include "bike/BikePilot.h"
#include "bike/BikeSkid.h"
#include "bike/SkidMarksDestr.h"
#include "engine/render/BasicShapes.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/bike/BikeFixture.h"

using BikeStep = BikeFixture;

// A reverse request is a flag on the hub that the physics step takes when the bike stands still.
// At 0.03 m/s, about 0.11 km/h, it is left pending; at 0 it toggles isReverseOn and is cleared.
TEST_F(BikeStep, ReverseTogglesOnlyAtAStandstillAndTheRequestWaitsOtherwise) {
  spawn();
  steps(50);  // settle on the springs
  struct Case {
    float speed;  // m/s along the bike
    bool toggles;
  };
  for (const Case c : {Case{0.03f, false}, Case{0, true}}) {
    const bool before = bike->isReverseOn;
    body->setVelocity({0, 0, c.speed});
    // Spin left over from settling or from the previous case is removed as well, so the set speed
    // is the sole motion at the start of the step.
    body->setAngularVelocity(eng::Vec3(0.0f));
    hub->reverse = true;
    steps(1);
    EXPECT_EQ(bike->isReverseOn != before, c.toggles) << c.speed << " m/s";
    EXPECT_EQ(hub->reverse, !c.toggles) << "the request is cleared only when it is taken, at " << c.speed;
    body->setVelocity(eng::Vec3(0.0f));
  }
}

TEST_F(BikeStep, FullPowerDrivesWithATorqueOfItsOwnAndReverseLimitsItsSpeed) {
  spawn();
  steps(20);
  // The fixture sets 13, so this is 260. The cases then expect 130 at half throttle and 312 at
  // full power.
  const float engineTorque = bike->EngineTorque;  // already times 20
  struct Case {
    bool reverse;
    float vertical;
    bool fullPower;
  };
  for (const Case c : {Case{false, 0.5f, false}, Case{false, 0.95f, true}, Case{true, 0.95f, false}}) {
    bike->isReverseOn = c.reverse;
    hub->Vertical = c.vertical;
    // Each case starts from rest, because the reverse torque depends on the speed.
    body->setVelocity(eng::Vec3(0.0f));
    steps(1);
    const float motor = bike->coll_rearWheel->motorTorque;
    if (c.fullPower) {
      EXPECT_FLOAT_EQ(motor, engineTorque * 1.2f) << "full power does not scale with the throttle";
      EXPECT_FLOAT_EQ(body->angularDrag(), 20);
    } else if (c.reverse) {
      // At rest this is 260 x 0.95 / 10 = 24.7 backwards. Every km/h takes 50 off that, so the
      // push is gone at about 0.5 km/h, which is how reverse limits its own speed.
      EXPECT_NEAR(motor, bike->bikeSpeed * 50 - engineTorque * c.vertical / 10, 1e-3f) << "reverse torque only";
      EXPECT_LT(body->angularDrag(), 20) << "no wheelie in reverse";
    } else {
      EXPECT_FLOAT_EQ(motor, engineTorque * c.vertical);
    }
  }
}

// Each throttle is run twice, with ESP and without. The second run matters as much as the first:
// it shows that the marker would have moved, so the still marker is the work of ESP.
TEST_F(BikeStep, EspKeepsTheMarkerWhereItIsUnderFullPowerAndFullBrake) {
  spawn();
  steps(20);
  for (float vertical : {1.0f, -1.0f}) {
    hub->ESPMode = true;
    hub->Vertical = vertical;
    body->setVelocity({0, 0, 8});
    steps(1);
    EXPECT_NEAR(marker().y, kNormalCoM, 1e-5f) << "vertical " << vertical;
    EXPECT_NEAR(marker().z, 0, 1e-5f) << "vertical " << vertical;
    hub->ESPMode = false;
    steps(1);
    EXPECT_GT(std::abs(marker().y - kNormalCoM), 0.01f) << "without ESP the marker moves, vertical " << vertical;
    hub->Vertical = 0;
    // A few steps without throttle separate the full power case from the full brake case.
    steps(5);
  }
}

TEST_F(BikeStep, BrakingWithTheFrontWheelInTheAirLetsEverythingGo) {
  spawn();
  // Without gravity the bike hangs at 3 m, so the front wheel cannot touch down during the steps
  // that follow.
  body->setUseGravity(false);
  bike->transform().setPosition({0, 3, 0});  // well clear of the ground
  steps(2);
  ASSERT_TRUE(bike->frontWheelInAir());
  hub->Vertical = -1;
  // With the front wheel up, a full brake request has to give no front brake, no motor torque and
  // a marker at its normal height.
  steps(1);
  EXPECT_EQ(bike->coll_frontWheel->brakeTorque, 0);
  EXPECT_EQ(bike->coll_rearWheel->motorTorque, 0);
  EXPECT_NEAR(marker().y, kNormalCoM, 1e-5f);
}

// The bike starts crashed and moving, so the restart has to clear both. The flag stays set during
// the steps, as if the key were held, and the lift repeats with each of them.
TEST_F(BikeStep, HeldRestartLiftsTheBikeATenthAStepAtRestAndClearsTheCrash) {
  spawn();
  steps(20);
  bike->crashed = true;
  body->setVelocity({3, 0, 3});
  hub->restartBike = true;
  steps(1);
  EXPECT_FALSE(bike->crashed);
  const float y0 = bike->transform().position().y;
  steps(5);
  EXPECT_NEAR(bike->transform().position().y - y0, 0.5f, 0.02f) << "0.1 a step, less what gravity adds in each";
  // The speed is cleared in every step, so what remains is one step of gravity, roughly 9.81 x
  // 0.02 = 0.2 m/s. Carried over five steps it would be near 1 m/s.
  EXPECT_LT(glm::length(body->velocity()), 0.25f);
  hub->fullRestartBike = true;
  steps(1);
  // A full restart moves the bike to its stored position and still adds the lift of 0.1.
  EXPECT_NEAR(glm::length(bike->transform().position() - (bike->fullRestartPosition + eng::Vec3(0, 0.1f, 0))), 0, 0.05f);
}

TEST_F(BikeStep, ARollOnTheWindowEdgeCrashesTheBike) {
  struct Case {
    float roll;
    bool crashed;
  };
  for (const Case c : {Case{69, false}, Case{70, true}, Case{290, true}, Case{291, false}}) {
    // GoogleTest has already called SetUp() once. Calling it again loads a new empty scene and hub
    // for each roll, so no crash state carries over; spawn() must follow, since SetUp() builds no
    // bike.
    SetUp();
    spawn();
    bike->transform().setRotation(eng::quatFromEuler({0, 0, c.roll}));
    steps(1);
    EXPECT_EQ(bike->crashed, c.crashed) << "roll " << c.roll;
    if (c.crashed) {
      EXPECT_NEAR(marker().y, bike->CoMWhenCrahsed, 1e-5f);
    }
  }
}

TEST_F(BikeStep, SpringsWalkBackToTheirStartRatesByFiveHundredAStep) {
  spawn();
  // Both rates are read before the first step, because that step changes the front one.
  const float normalRear = bike->coll_rearWheel->suspensionSpring.spring;
  const float normalFront = bike->coll_frontWheel->suspensionSpring.spring;
  steps(1);
  // The first step of a new bike drops the front spring to nothing; it climbs back by 500 a step.
  EXPECT_FLOAT_EQ(bike->coll_frontWheel->suspensionSpring.spring, 500);
  // With the fixture's 22000 the climb takes 44 steps of 500, and one of them is already done.
  steps(int(normalFront / 500) - 1);
  EXPECT_FLOAT_EQ(bike->coll_frontWheel->suspensionSpring.spring, normalFront);
  bike->coll_rearWheel->suspensionSpring.spring = normalRear + 1200;
  // From 22000 + 1200 the rear rate goes to 22700, 22200 and 21700. The last step passes the start
  // rate by 300, and the spring then stays there.
  const float expected[] = {normalRear + 700, normalRear + 200, normalRear - 300, normalRear - 300};
  for (float e : expected) {
    steps(1);
    EXPECT_FLOAT_EQ(bike->coll_rearWheel->suspensionSpring.spring, e);
  }
}

TEST_F(BikeStep, WheelVisualsFollowTheColliderAndSpinWithIt) {
  spawn();
  steps(30);
  hub->Vertical = 0.8f;
  steps(30);
  eng::Object* visual = bike->meshRearWheel;
  const eng::Quat before = visual->transform().localRotation();
  // The step turns the visual by the spin the wheel had coming into it.
  const float rpm = bike->coll_rearWheel->rpm();
  steps(1);
  eng::Quat delta = glm::inverse(before) * visual->transform().localRotation();
  // A quaternion and its negative are the same rotation. Taking the one with a positive w makes
  // the angle below the short way round, 0 to 180 degrees.
  if (delta.w < 0) delta = -delta;
  const float turned = glm::degrees(2 * std::acos(std::min(delta.w, 1.0f)));
  float expected = std::fmod(rpm / 60 * 360 * kDt, 360.0f);
  // The expected angle is folded the same way. At 2000 rpm a step turns 240 degrees, which the
  // quaternion shows as 120.
  if (expected > 180) expected = 360 - expected;
  EXPECT_GT(rpm, 20);
  EXPECT_NEAR(turned, expected, 0.5f) << "rpm / 60 x 360 x dt degrees a step, at " << rpm << " rpm";
  // On the ground the visual stands a radius above the contact.
  eng::WheelHit hit;
  ASSERT_TRUE(bike->coll_rearWheel->getGroundHit(hit));
  EXPECT_NEAR(visual->transform().position().y - hit.point.y, 0.33f, 0.02f);
}

// The bike stands on its wheels here, so an updated state would read false. Staying true shows
// that the update is skipped for a mount without a visual.
TEST_F(BikeStep, AMountWithoutAVisualLeavesTheFrontWheelStateAlone) {
  spawn(false);
  steps(20);
  EXPECT_TRUE(bike->frontWheelInAir()) << "never updated, so it keeps its start value";
}

TEST_F(BikeStep, PilotRidesThroughTheHubWithEspOnAndHandsBackAtRest) {
  auto* pilot = scene->findAny("gameScenario")->add<BikePilot>();
  spawn();
  steps(20);
  // The first three values are throttle, brake and steer, as the expectations after each call
  // show.
  pilot->overrideInput({1, 0, 0, false});
  steps(100);
  EXPECT_FLOAT_EQ(hub->Vertical, BikePilot::kMaxThrottle) << "never full power";
  EXPECT_TRUE(hub->ESPMode);
  EXPECT_GT(bike->bikeSpeed, 10);
  EXPECT_FALSE(bike->crashed);
  const float heading = bike->transform().localEulerAngles().y;
  pilot->overrideInput({0.5f, 0, 1, false});
  steps(40);
  // Adding 360 keeps the difference positive across the wrap: from 350 to 20 gives 30. A left turn
  // of 10 would come out as 350, which the upper bound of 180 catches.
  const float turned = std::fmod(bike->transform().localEulerAngles().y - heading + 360, 360.0f);
  EXPECT_GT(turned, 10) << "a right steer turns the bike right";
  EXPECT_LT(turned, 180);
  pilot->overrideInput({0, 1, 0, false});
  steps(2);
  EXPECT_FALSE(bike->frontWheelInAir());
  EXPECT_GT(bike->coll_frontWheel->brakeTorque, 0) << bike->bikeSpeed << " km/h, roll " << bike->transform().localEulerAngles().z;
  steps(200);
  EXPECT_LT(bike->bikeSpeed, 1) << "the pilot's brake stops the bike; at y " << bike->transform().position().y << " crashed " << bike->crashed << " rpm " << bike->coll_frontWheel->rpm() << " v " << body->velocity().x << "," << body->velocity().y << "," << body->velocity().z;
  EXPECT_FALSE(bike->crashed);
  // Dropping the override must leave the hub neutral, or the last brake request would stay on.
  pilot->clearInputOverride();
  EXPECT_EQ(hub->Vertical, 0);
  EXPECT_EQ(hub->Horizontal, 0);
}

TEST_F(BikeStep, SkidMarksStartOnTheSecondSlidingStepPointingBackAndFadeOutInThreeSeconds) {
  eng::Object* decal = scene->createObject("skidMark");
  eng::Object* mark = scene->createObject("Mark", decal);
  mark->add<eng::MeshFilter>(eng::makeBox());
  mark->add<eng::MeshRenderer>(eng::Material::create("Standard", {0.1f, 0.1f, 0.1f, 1}));
  decal->add<SkidMarksDestr>();
  decal->setActive(false);
  spawn();
  auto* skid = bike->object().add<BikeSkid>();
  skid->linkToBike = bike;
  skid->skidMarkDecal = decal;
  steps(20);
  hub->rearBrakeOn = true;
  int sliding = 0;
  // The limit of 200 steps ends the loop if the wheel never slides; the check after it then
  // reports the failure.
  for (int i = 0; i < 200 && sliding < 2; ++i) {
    // The speed is set again before each step, otherwise the rear brake would slow the bike and
    // end the slide.
    body->setVelocity({0, 0, 8});
    steps(1);
    // The fixture gives the tyre a sideways stiffness of 1, so a value below 0.5 is taken as the
    // sign of a slide.
    if (bike->coll_rearWheel->sidewaysFriction.stiffness < 0.5f) ++sliding;
    if (sliding == 1) {
      EXPECT_EQ(skid->marksMade(), 0) << "the first sliding step only records where it was";
    }
  }
  ASSERT_EQ(sliding, 2);
  EXPECT_EQ(skid->marksMade(), 1);
  eng::Object* copy = scene->find("skidMark(Clone)");
  ASSERT_NE(copy, nullptr);
  // The bike moves towards +z, so a mark whose forward axis has a z near -1 faces the way it came.
  EXPECT_LT((copy->transform().rotation() * eng::Vec3(0, 0, 1)).z, -0.9f) << "it points back at the last mark";
  const float alpha = copy->getInChildren<eng::MeshRenderer>()->instanceMaterial().color().a;
  hub->rearBrakeOn = false;
  // 100 steps are 2 seconds, so the mark still exists, and 100 x 0.001 gives the loss of 0.1. The
  // 60 steps after that reach 3.2 seconds, past its lifetime.
  steps(100);
  EXPECT_NEAR(copy->getInChildren<eng::MeshRenderer>()->instanceMaterial().color().a, alpha - 0.1f, 0.002f) << "0.001 a frame";
  steps(60);
  EXPECT_EQ(scene->find("skidMark(Clone)"), nullptr) << "gone after three seconds";
}
