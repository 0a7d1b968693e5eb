// Wheel colliders on real simulations: suspension, bump stop, brakes on a slope, drive, braking, steering,
// sideways grip, rpm, moving ground, and stillness at rest and at speed.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physics_test;

namespace {
// The order is flatCar, then changes to the wheels, then begin. The car holds pointers into the
// current scene, so a test that loads another scene has to make the car again before it touches
// the wheels.
struct WheelColliderTest : PhysicsFixture {
  TestCar car;
  // The lift drops the car from above its rest height, so the settled pose comes out of the
  // simulation and is not just the starting pose.
  void flatCar(float lift = 0.05f) {
    ground();
    car = makeCar(*scene, {0, TestCar::restHeight() + lift, 0});
  }
  void begin() {
    scene->finishBuild();
    seconds(2);  // settle
  }
  // Sine of the yaw while the car is level: 0.4 is about 24 degrees. It shrinks again past 90
  // degrees, so it can't judge a long turn.
  float heading() const { return car.forward().x; }  // > 0 once it has turned right
};
}  // namespace

TEST_F(WheelColliderTest, CarSettlesAtTheCompressionItsSpringPredicts) {
  flatCar(0.2f);
  begin();
  seconds(2);
  for (auto* w : car.wheels) {
    ASSERT_TRUE(w->isGrounded());
    EXPECT_NEAR(w->compression(), TestCar::predictedCompression(), 1e-3f) << w->object().name();
    eng::WheelHit hit;
    ASSERT_TRUE(w->getGroundHit(hit));
    // 1200 kg × 9.81 / 4 is 2943 N, so 5 N allows less than 0.2 % of error.
    EXPECT_NEAR(hit.force, TestCar::kMass * 9.81f / 4, 5.0f) << "each wheel carries a quarter of the weight";
    EXPECT_EQ(hit.collider, scene->find("Ground")->get<eng::Collider>());
  }
  EXPECT_NEAR(car.root->transform().position().y, TestCar::restHeight(), 1e-3f);
  EXPECT_LT(glm::length(car.body->velocity()), 1e-3f);
}

TEST_F(WheelColliderTest, StiffSpringStaysStableAtTheStep) {
  flatCar(0.1f);
  car.forAll([](eng::WheelCollider& w) { w.suspensionSpring = {5e6f, 0, 0.5f}; });
  scene->finishBuild();
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 150; ++i) {
    steps(1);
    const float y = car.root->transform().position().y;
    // std::min and std::max keep their first argument when the second is NaN, so without this
    // check a blown-up step would leave lowest and highest untouched.
    ASSERT_TRUE(std::isfinite(y));
    // The first 51 steps, about a second, are left out so that the drop can die away. The comma
    // puts both updates under the if. Tracking both ends catches a car that bounces evenly about
    // the right height.
    if (i > 50) lowest = std::min(lowest, y), highest = std::max(highest, y);
  }
  // 5 MN/m with no damper: an explicit spring would have blown up; this one settles.
  const float expected = TestCar::kRadius + TestCar::kTravel - (0.15f + TestCar::kMass * 9.81f / 4 / 5e6f);
  EXPECT_NEAR(lowest, expected, 2e-3f);
  EXPECT_NEAR(highest, expected, 2e-3f);
  EXPECT_LT(glm::length(car.body->velocity()), 0.01f);
}

TEST_F(WheelColliderTest, SuspensionNeverPullsTheCarDown) {
  Object* lift = box("Lift", {0, -0.25f, 0}, {8, 0.5f, 8});
  auto* platform = lift->add<eng::Rigidbody>();
  platform->setIsKinematic(true);
  car = makeCar(*scene, {0, TestCar::restHeight() + 0.02f, 0});
  // With the wheels extending at 6 m/s this damper alone would ask for 20000 × 6 = 120 kN
  // downwards, ten times the car's weight, so the test passes only if the suspension force stops
  // at zero.
  car.forAll([](eng::WheelCollider& w) { w.suspensionSpring.damper = 20000; });  // a strong damper in rebound
  begin();
  float vy = car.body->velocity().y;
  float worst = 0;
  for (int i = 0; i < 40; ++i) {
    platform->movePosition(platform->position() - Vec3(0, 0.12f, 0));  // drops away at 6 m/s
    steps(1);
    const float dv = car.body->velocity().y - vy;
    vy = car.body->velocity().y;
    // Starts at 0 and keeps the most negative change in one step, so upward pushes don't count.
    // Free fall gives −9.81 × 0.02 = −0.196 m/s per step; anything clearly below that is a pull
    // from the wheels.
    worst = std::min(worst, dv);
  }
  EXPECT_GE(worst, -9.81f * kDt - 1e-3f) << "the car falls no faster than gravity takes it";
  EXPECT_FALSE(car.frontLeft()->isGrounded());
}

TEST_F(WheelColliderTest, BumpStopHoldsASpringlessCarAtFullCompression) {
  flatCar(0.1f);
  // Without a spring the damper only slows the sinking and carries nothing at rest, so the stop
  // alone has to hold the weight.
  car.forAll([](eng::WheelCollider& w) { w.suspensionSpring = {0, 3000, 0.5f}; });
  begin();
  seconds(1);
  for (auto* w : car.wheels) EXPECT_NEAR(w->compression(), TestCar::kTravel, 1e-3f);
  // The root stands at radius + travel − compression; with the whole travel used up, only the
  // radius is left.
  EXPECT_NEAR(car.root->transform().position().y, TestCar::kRadius, 0.01f) << "the wheels end at the stop, not inside the ground";
  EXPECT_LT(glm::length(car.body->velocity()), 0.01f);
}

TEST_F(WheelColliderTest, HoldsStillOnATenDegreeSlopeWithBrakesOn) {
  const Quat tilt = eng::quatFromEuler({10, 0, 0});  // forward (+z) runs downhill
  // The slab tilts about its own centre, half a metre below the origin, so its top face lies 0.5 ×
  // (1 − cos 10°), about 8 mm, from the origin along up. The lift of 0.05 below still leaves a
  // drop of some 42 mm.
  box("Slope", {0, -0.5f, 0}, {100, 1, 100}, tilt);
  const Vec3 up = tilt * Vec3(0, 1, 0);
  car = makeCar(*scene, up * (TestCar::restHeight() + 0.05f), tilt);
  car.forAll([](eng::WheelCollider& w) { w.brakeTorque = 3000; });
  begin();
  seconds(1);
  const Vec3 before = car.root->transform().position();
  seconds(5);
  // Comparing positions 5 s apart catches a slow creep that a single velocity reading could miss.
  EXPECT_LT(glm::length(car.root->transform().position() - before), 5e-3f);
  EXPECT_LT(glm::length(car.body->velocity()), 1e-3f);
  // Brakes off: it rolls away downhill.
  car.forAll([](eng::WheelCollider& w) { w.brakeTorque = 0; });
  seconds(3);
  // Free rolling gains at most 9.81 × sin 10° × 3 s, about 5.1 m/s; the limit leaves room for
  // spinning up the wheels.
  EXPECT_GT(car.forwardSpeed(), 3.0f);
}

TEST_F(WheelColliderTest, MotorTorqueAcceleratesTheCarStraightAhead) {
  flatCar();
  begin();
  car.forRear([](eng::WheelCollider& w) { w.motorTorque = 600; });
  float previous = 0;
  for (int i = 0; i < 6; ++i) {
    seconds(0.5f);
    EXPECT_GT(car.forwardSpeed(), previous) << "speeding up at " << (i + 1) * 0.5f << " s";
    previous = car.forwardSpeed();
  }
  EXPECT_GT(previous, 6.0f);
  // 3429 N on 1200 kg is 2.86 m/s², so the 3 s of the loop give at most 8.6 m/s.
  EXPECT_LT(previous, 9.0f) << "no more than the torque can give: 2 × 600 / 0.35 N on 1200 kg";
  EXPECT_LT(std::abs(car.sidewaysSpeed()), 0.05f);
  EXPECT_LT(std::abs(heading()), 0.01f);
  const float rollingRpm = previous / TestCar::kRadius * 60 / 6.2831853f;
  EXPECT_NEAR(car.frontLeft()->rpm(), rollingRpm, rollingRpm * 0.01f) << "free wheels roll at ground speed";
  // A driven tyre pushing with about half its grip runs at the slip where the curve gives that: roughly 0.13
  // for an extremum at 0.4, so the rim turns some 15 % faster than the ground passes.
  eng::WheelHit hit;
  ASSERT_TRUE(car.rearLeft()->getGroundHit(hit));
  // The share of its load that the tyre spends on pushing. At a quarter of the weight it is 1714 /
  // 2943 = 0.58, so t = 0.35 and the slip 0.14; the extra rear load while speeding up lowers that
  // a little. Above 1 the root below is NaN and the checks fail.
  const float grip = 600 / TestCar::kRadius / hit.force;
  const float t = 1 - std::sqrt(1 - grip);  // inverse of the rising part, v·t·(2 − t)
  EXPECT_NEAR(hit.forwardSlip, -t * 0.4f, 0.02f);
  // Slip is taken relative to the rim speed, so ground speed is rim speed × (1 − slip), and the
  // division turns it back.
  EXPECT_NEAR(car.rearLeft()->rpm(), rollingRpm / (1 - t * 0.4f), rollingRpm * 0.03f);
}

TEST_F(WheelColliderTest, BrakeTorqueStopsTheCarWithoutReversingTheWheels) {
  flatCar();
  begin();
  car.forRear([](eng::WheelCollider& w) { w.motorTorque = 800; });  // within grip: no wheelspin
  while (car.forwardSpeed() < 12) steps(1);
  car.forRear([](eng::WheelCollider& w) { w.motorTorque = 0; });
  car.forAll([](eng::WheelCollider& w) { w.brakeTorque = 600; });
  const float startZ = car.root->transform().position().z;
  float lowestRpm = 1e9f;
  int stepsToStop = 0;
  // The cap of 500 steps, 10 s, lets a car that never stops fail the time check below instead of
  // hanging the test.
  while (car.forwardSpeed() > 0.01f && stepsToStop < 500) {
    steps(1);
    ++stepsToStop;
    // Read after each step, because an overshoot through zero could be gone again by the end.
    for (auto* w : car.wheels) lowestRpm = std::min(lowestRpm, w->rpm());
  }
  // 4 × 600 / 0.35 N on 1200 kg is 5.7 m/s²: about 2.1 s and 12.6 m from 12 m/s.
  EXPECT_NEAR(stepsToStop * kDt, 12 / (4 * 600 / 0.35f / 1200), 0.3f);
  EXPECT_NEAR(car.root->transform().position().z - startZ, 12 * 12 / (2 * 4 * 600 / 0.35f / 1200), 1.5f);
  EXPECT_GE(lowestRpm, 0.0f) << "a brake never turns a wheel backwards";
  seconds(2);
  EXPECT_LT(glm::length(car.body->velocity()), 0.01f) << "and then it stays stopped";
  // Exactly zero is meant: the brake has to hold the wheel, not leave it trembling about zero.
  for (auto* w : car.wheels) EXPECT_EQ(w->rpm(), 0.0f);
}

TEST_F(WheelColliderTest, SteeringAngleTurnsTheCarThatWay) {
  for (float steer : {12.0f, -12.0f}) {
    flatCar();
    begin();
    car.forRear([](eng::WheelCollider& w) { w.motorTorque = 600; });
    seconds(2);
    car.forRear([](eng::WheelCollider& w) { w.motorTorque = 150; });
    car.forFront([&](eng::WheelCollider& w) { w.steerAngle = steer; });
    seconds(2);
    // Multiplying by steer folds both directions into one check: heading must share its sign and
    // exceed 0.4 in size.
    EXPECT_GT(heading() * steer, 0.4f * std::abs(steer)) << "positive steers right, negative left";
    EXPECT_GT(car.root->transform().up().y, 0.95f) << "still on its wheels";
    // The next pass builds its own ground and car, which would otherwise land on top of the ones
    // already there.
    scene = &engine.loadEmptyScene("Again");
  }
}

TEST_F(WheelColliderTest, LowerSidewaysStiffnessSlidesMore) {
  // Cruising at 15 m/s, the car is pushed sideways by 15 % of its weight; the tyres answer with slip.
  auto slide = [&](float stiffness) {
    scene = &engine.loadEmptyScene("Slide");
    flatCar();
    car.forAll([&](eng::WheelCollider& w) { w.sidewaysFriction.stiffness = stiffness; });
    begin();
    car.body->setVelocity(car.forward() * 15.0f);
    seconds(1);
    // Taken once, so the push keeps its world direction even if the car yaws.
    const Vec3 right = car.body->rotation() * Vec3(1, 0, 0);
    for (int i = 0; i < 75; ++i) {
      car.body->addForce(right * (0.15f * TestCar::kMass * 9.81f));
      steps(1);
    }
    return car.sidewaysSpeed();
  };
  const float grippy = slide(1);
  // The push needs 0.15 / 0.4 = 0.375 of this grip; 1 − √(1 − 0.375) = 0.21 of an extremum at 0.2
  // gives 0.042 rad, or 0.63 m/s sideways at 15 m/s. The same sum at stiffness 1 gives 0.0156.
  const float slippery = slide(0.4f);
  // On the rising part of the curve the slip angle grows as the grip shrinks: about 0.016 rad and 0.042 rad.
  EXPECT_NEAR(grippy, 15 * 0.0156f, 0.05f);
  EXPECT_GT(slippery, 2 * grippy);
  const float sliding = slide(0.1f);
  EXPECT_GT(sliding, 2 * slippery) << "with less grip than the push, it slides away";
}

TEST_F(WheelColliderTest, TwoWheelRigShowsRpmOfItsGroundSpeed) {
  ground();
  Object* rig = scene->createObject("Rig");
  // The wheels reach 0.2 + 0.3 = 0.5 m down, so the rig drops 0.1 m before they touch.
  rig->transform().setPosition({0, 0.6f, 0});
  rig->add<eng::BoxCollider>()->setSize({0.3f, 0.3f, 1.6f});
  auto* body = rig->add<eng::Rigidbody>();
  body->setMass(150);
  body->setFreezeRotation(true);  // it cannot balance, so it is kept from falling over
  std::array<eng::WheelCollider*, 2> wheels{};
  for (int i = 0; i < 2; ++i) {
    Object* w = scene->createObject(i ? "Rear" : "Front", rig);
    w->transform().setLocalPosition({0, 0, i ? -0.6f : 0.6f});
    wheels[i] = w->add<eng::WheelCollider>();
    wheels[i]->radius = 0.3f;
    wheels[i]->suspensionDistance = 0.2f;
    wheels[i]->suspensionSpring = {20000, 2000, 0.5f};
  }
  scene->finishBuild();
  seconds(1);
  for (int i = 0; i < 200; ++i) {
    // 3 s of push, then 1 s of coasting, so rpm is checked both while gaining speed and while
    // rolling free.
    body->addForce({0, 0, i < 150 ? 400.0f : 0.0f});
    steps(1);
    const float v = glm::dot(body->velocity(), Vec3(0, 0, 1));
    // The tolerance is 1 % of the expected rpm and shrinks to nothing near standstill; at 0.5 m/s
    // it is still 0.16 rpm.
    if (v < 0.5f) continue;
    const float expected = v / 0.3f * 60 / 6.2831853f;
    for (auto* w : wheels) ASSERT_NEAR(w->rpm(), expected, expected * 0.01f) << "step " << i;
  }
  // If the rig never got going, the loop would skip its checks without a word; this makes that a
  // failure.
  EXPECT_GT(glm::dot(body->velocity(), Vec3(0, 0, 1)), 2.0f);
}

TEST_F(WheelColliderTest, MovingKinematicGroundCarriesTheCar) {
  Object* deck = box("Deck", {0, -0.25f, 0}, {30, 0.5f, 30});
  auto* platform = deck->add<eng::Rigidbody>();
  platform->setIsKinematic(true);
  car = makeCar(*scene, {0, TestCar::restHeight() + 0.05f, 0});
  // Free wheels would let the deck roll away beneath the car along z; braked ones pass on its
  // motion in both directions.
  car.forAll([](eng::WheelCollider& w) { w.brakeTorque = 500; });
  begin();
  for (int i = 0; i < 150; ++i) {
    platform->movePosition(platform->position() + Vec3(0.04f, 0, 0.02f));  // 2 m/s sideways, 1 m/s ahead
    steps(1);
  }
  EXPECT_NEAR(car.body->velocity().x, 2, 0.02f);
  EXPECT_NEAR(car.body->velocity().z, 1, 0.02f);
  const Vec3 offset = car.root->transform().position() - deck->transform().position();
  EXPECT_LT(std::abs(offset.x), 0.5f) << "it rides along rather than sliding off";
  EXPECT_LT(std::abs(offset.z), 0.5f);
}

TEST_F(WheelColliderTest, ParkedCarHoldsStillAndCruisingCarDoesNotOscillate) {
  flatCar();
  begin();
  const Vec3 parked = car.root->transform().position();
  seconds(10);
  EXPECT_LT(glm::length(car.root->transform().position() - parked), 1e-3f);

  // This sets only the body's speed while the wheels stand still; the second that follows lets
  // them catch up before measuring.
  car.body->setVelocity(car.forward() * 20.0f);
  seconds(1);
  float maxYaw = 0, maxSide = 0, minLoad = 1e9f, maxLoad = 0;
  for (int i = 0; i < 150; ++i) {
    steps(1);
    maxYaw = std::max(maxYaw, std::abs(car.body->angularVelocity().y));
    maxSide = std::max(maxSide, std::abs(car.sidewaysSpeed()));
    eng::WheelHit hit;
    ASSERT_TRUE(car.frontLeft()->getGroundHit(hit));
    minLoad = std::min(minLoad, hit.force);
    maxLoad = std::max(maxLoad, hit.force);
  }
  EXPECT_LT(maxYaw, 1e-3f);
  EXPECT_LT(maxSide, 1e-3f);
  EXPECT_LT(maxLoad - minLoad, 0.02f * maxLoad) << "the load on a wheel stays steady";
}

TEST_F(WheelColliderTest, BrakedWheelInTheAirSpinsDownToZeroAndStops) {
  Object* stand = scene->createObject("Stand");
  stand->transform().setPosition({0, 5, 0});
  // Kinematic, so the stand stays up without any ground, and only motor and brake act on the
  // wheel's spin.
  stand->add<eng::Rigidbody>()->setIsKinematic(true);
  Object* hub = scene->createObject("Hub", stand);
  auto* wheel = hub->add<eng::WheelCollider>();
  wheel->motorTorque = 50;
  scene->finishBuild();
  seconds(1);
  EXPECT_GT(wheel->rpm(), 100);
  EXPECT_FALSE(wheel->isGrounded());
  wheel->motorTorque = 0;
  wheel->brakeTorque = 20;
  float lowest = 1e9f;
  for (int i = 0; i < 200; ++i) {
    steps(1);
    lowest = std::min(lowest, wheel->rpm());
  }
  EXPECT_EQ(wheel->rpm(), 0.0f);
  EXPECT_GE(lowest, 0.0f);
}

TEST_F(WheelColliderTest, WorldPoseFollowsTravelSteeringAndSpin) {
  flatCar();
  begin();
  Vec3 p;
  Quat q;
  car.frontLeft()->steerAngle = 30;
  steps(1);
  car.frontLeft()->getWorldPose(p, q);
  EXPECT_NEAR(p.y, TestCar::kRadius, 2e-3f) << "the wheel centre sits one radius above the ground";
  EXPECT_NEAR(p.x, -0.8f, 1e-3f);
  const Vec3 axle = q * Vec3(1, 0, 0);
  // A right turn by 30° takes +x to (0.87, 0, −0.5), hence the minus on z. Spin turns the wheel
  // about this same axle, so it can't disturb the angle.
  EXPECT_NEAR(std::atan2(-axle.z, axle.x), glm::radians(30.0f), 1e-3f) << "turned right by the steering angle";
}
