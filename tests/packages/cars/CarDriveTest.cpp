// A car on flat ground and on a ramp: throttle, brakes, reverse, steering, handbrake and the game's duties.
#include "tests/packages/cars/CarFixture.h"

#include "packages/cars/CarCamera.h"
#include "packages/cars/Drivetrain.h"

using cars::CarSettings;

TEST(Drivetrain, GearsRiseWithSpeedAndTheLimiterCutsTorque) {
  CarSettings s;
  cars::Drivetrain d(s);
  auto out = d.update(0.02f, 1, false, 0, 0);
  EXPECT_EQ(out.gear, 1);
  EXPECT_GT(out.wheelTorque, 0);
  EXPECT_GE(out.rpm, s.idleRpm);
  // Wheel spin that would over-rev first gear moves up a gear.
  const float overRev = s.maxRpm / (s.gearRatios[0] * s.finalDrive);
  out = d.update(0.02f, 1, false, overRev, 60);
  EXPECT_EQ(out.gear, 2);
  out = d.update(0.02f, 1, false, 100, s.topSpeedKmh + 1);
  EXPECT_EQ(out.wheelTorque, 0) << "no drive past the limiter";
  out = d.update(0.02f, 1, true, -50, -2);
  EXPECT_EQ(out.gear, -1);
  EXPECT_LT(out.wheelTorque, 0);
  EXPECT_LT(cars::steerLimit(s, s.topSpeedKmh), cars::steerLimit(s, 0));
}

TEST_F(CarFixture, ThrottleAcceleratesBrakeStopsAndBrakeAtRestReverses) {
  flatGround();
  spawn(CarSettings{});
  start();
  EXPECT_NEAR(speedKmh(), 0, 0.5);
  drive(1, 0, 0, false, 5);
  const float after5 = speedKmh();
  EXPECT_GT(after5, 50);
  EXPECT_LT(after5, CarSettings{}.topSpeedKmh + 3);
  EXPECT_NEAR(position().x, 0, 1.0) << "straight on flat ground";
  float stoppedAfter = -1;
  car.controller->overrideInput({0, 1, 0, false});
  for (int i = 0; i < 200 && stoppedAfter < 0; ++i) {
    engine.step(kDt);
    if (std::abs(speedKmh()) < 2) stoppedAfter = float(i + 1) * kDt;
  }
  EXPECT_GT(stoppedAfter, 0) << "braking stops it";
  EXPECT_LT(stoppedAfter, 3.0f);
  drive(0, 1, 0, false, 3);
  EXPECT_LT(speedKmh(), -5) << "holding the brake at a standstill reverses";
  EXPECT_EQ(car.controller->gear(), -1);
}

TEST_F(CarFixture, SteeringTurnsAndTheHandbrakeSlides) {
  flatGround();
  spawn(CarSettings{});
  start();
  drive(1, 0, 0, false, 3);
  drive(0.6f, 0, 1, false, 2);
  const float turned = heading();
  EXPECT_GT(turned, 20);
  EXPECT_LT(turned, 200) << "a right turn turns right";
  drive(0.8f, 0, 0, false, 2);
  drive(0, 0, -1, true, 1);
  const float slide = std::abs(glm::dot(car.body->velocity(), car.controller->transform().right()));
  EXPECT_GT(slide, 1.0) << "the rear steps out under the handbrake";
}

TEST_F(CarFixture, ClimbsARampAndLandsAJumpUpright) {
  flatGround();
  // A 12-degree ramp ending 2 m up, with flat ground beyond.
  box("Ramp", {0, 1.0f, 40}, {8, 0.5f, 10}, {-12, 0, 0});
  spawn(CarSettings{});
  start();
  drive(1, 0, 0, false, 6);
  drive(0, 0, 0, false, 4);
  EXPECT_GT(position().z, 50) << "went up and over the ramp";
  const eng::Vec3 up = car.controller->transform().up();
  EXPECT_GT(up.y, 0.9f) << "landed on its wheels";
}

TEST_F(CarFixture, FinishStopTakesControlAndClears) {
  flatGround();
  spawn(CarSettings{});
  start();
  drive(1, 0, 0, false, 3);
  cars::CarController::mydrift = true;
  run(0.04f);
  EXPECT_FALSE(cars::CarController::mydrift);
  EXPECT_FALSE(car.controller->playerControl());
  EXPECT_FLOAT_EQ(car.controller->steeringInput(), 0.5f);
  car.controller->overrideInput({1, 0, 0, false});  // the player's input no longer counts
  run(4);
  EXPECT_LT(std::abs(speedKmh()), 3);
}

TEST_F(CarFixture, CameraReverseShortensTheChaseToEighteenAndClears) {
  flatGround();
  auto* booost = scene->createObject("Boost");
  booost->setTag("booost");
  auto* marker = scene->createObject("Marker", booost);
  auto* controller = spawn(CarSettings{});
  auto* camObject = scene->createObject("drivecam");
  auto* camera = camObject->add<cars::CarCamera>();
  camera->target = &controller->object();
  camera->distance = 21;  // farther than the default, so the close-in takes a few frames
  controller->followCamera = camera;
  start();
  controller->camreverser = true;
  run(0.1f);
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_TRUE(controller->camreverser);
  run(1.0f);
  EXPECT_FALSE(controller->camreverser);
  EXPECT_LE(camera->distance, 18.0f);
  EXPECT_GT(camera->distance, 17.8f);
}

TEST_F(CarFixture, AFinishStopLeftFromThePreviousSceneDoesNotReachTheNextCar) {
  flatGround();
  cars::CarController::mydrift = true;  // raised in a scene whose vehicle had no car controller
  spawn(CarSettings{});
  start();
  EXPECT_FALSE(cars::CarController::mydrift);
  EXPECT_TRUE(car.controller->playerControl());
}
