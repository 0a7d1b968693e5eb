// Every car of the showroom, with its own tuning: it drives, steers, brakes, reverses, climbs a ramp
// and lands the jump off its end on its wheels.
#include "tests/packages/cars/CarFixture.h"

#include "scenes/VehicleModels.h"
#include "scenes/VehicleTuning.h"

namespace {
struct EveryCar : CarFixture, ::testing::WithParamInterface<int> {};
}  // namespace

TEST_P(EveryCar, DrivesBrakesReversesAndLandsAJump) {
  const int k = GetParam();
  flatGround();
  // A 12-degree ramp whose top edge stands 2 m up, then flat ground to land on.
  box("Ramp", {0, 1.0f, 60}, {10, 0.5f, 10}, {-12, 0, 0});
  spawn(vehicleTuning(k));
  start();
  drive(1, 0, 0, false, 3);
  EXPECT_GT(speedKmh(), 25) << "throttle";
  // Turn in at a sensible speed, as a player would.
  drive(0, 0.6f, 0, false, 0.5f);
  for (int i = 0; i < 60 && speedKmh() > 30; ++i) drive(0, 0.4f, 0, false, 0.1f);
  drive(0.3f, 0, 1, false, 1.5f);
  const float heading = car.controller->transform().eulerAngles().y;
  EXPECT_GT(heading, 5) << "steering right";
  EXPECT_LT(heading, 180);
  drive(0, 1, 0, false, 4);
  EXPECT_LT(speedKmh(), 3) << "braking, then reversing";
  drive(0, 1, 0, false, 2);
  EXPECT_LT(speedKmh(), -3) << "reverse";
  // Back to the line and over the ramp at a sensible speed.
  car.body->setVelocity(eng::Vec3(0));
  car.body->setAngularVelocity(eng::Vec3(0));
  car.body->setPosition({0, 0.05f, 20});
  car.body->setRotation(eng::Quat(1, 0, 0, 0));
  drive(0, 0, 0, false, 1);
  drive(0.8f, 0, 0, false, 5);
  drive(0, 0.3f, 0, false, 4);
  EXPECT_GT(position().z, 66) << "up the ramp and past its end";
  EXPECT_GT(car.controller->transform().up().y, 0.9f) << "on its wheels";
}

INSTANTIATE_TEST_SUITE_P(Showroom, EveryCar, ::testing::ValuesIn([] {
                           std::vector<int> cars;
                           for (int k = 0; k < kVehicleCount; ++k)
                             if (k != kBikeVehicle) cars.push_back(k);
                           return cars;
                         }()));
