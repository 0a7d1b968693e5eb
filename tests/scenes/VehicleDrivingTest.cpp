// Every car of the showroom, with its own tuning: it drives, steers, brakes, reverses, climbs a ramp
// and lands the jump off its end on its wheels.
#include "tests/packages/cars/CarFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "scenes/VehicleData.h"
#include "scenes/VehicleModels.h"
#include "scenes/VehicleTuning.h"

namespace {
struct EveryCar : CarFixture, ::testing::WithParamInterface<int> {
  void SetUp() override {
    CarFixture::SetUp();
    // The shipped figures, as a run reads them.
    const char* src = std::getenv("SD_SOURCE_DIR");
    ASSERT_TRUE(src);
    ASSERT_EQ(loadVehicleData(std::filesystem::path(src) / "data" / "vehicles.xml"), "");
  }
};
}  // namespace

TEST_P(EveryCar, DrivesBrakesReversesAndLandsAJump) {
  const int k = GetParam();
  flatGround();
  // A 12-degree ramp whose top edge stands 2 m up, then flat ground to land on. It stands well past
  // where the car turns: at turning speed the lock is what the tyres hold, a wider arc than a fixed lock.
  box("Ramp", {0, 1.0f, 95}, {10, 0.5f, 10}, {-12, 0, 0});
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
  car.body->setPosition({0, 0.05f, 55});
  car.body->setRotation(eng::Quat(1, 0, 0, 0));
  drive(0, 0, 0, false, 1);
  drive(0.8f, 0, 0, false, 5);
  drive(0, 0.3f, 0, false, 4);
  EXPECT_GT(position().z, 101) << "up the ramp and past its end";
  EXPECT_GT(car.controller->transform().up().y, 0.9f) << "on its wheels";
}

TEST_P(EveryCar, AFullSteeringTapAt110IsACorrectionAndTheHandbrakeStillTurnsIt) {
  const int k = GetParam();
  flatGround();
  spawn(vehicleTuning(k));
  start();
  for (int i = 0; i < 2500 && speedKmh() < 110; ++i) drive(1, 0, 0, false, kDt);
  ASSERT_GE(speedKmh(), 110);
  auto turnSince = [&](float from) { return std::abs(std::fmod(heading() - from + 540.0f, 360.0f) - 180.0f); };
  float before = heading(), worst = 0, sideways = 0;
  for (int i = 0; i < int(3 / kDt); ++i) {
    drive(0.6f, 0, float(i) * kDt < 0.3f - 1e-4f ? -1.0f : 0.0f, false, kDt);
    worst = std::max(worst, turnSince(before));
    sideways = std::max(sideways, std::abs(glm::dot(car.body->velocity(), car.controller->transform().right())));
  }
  EXPECT_LT(worst, 15.0f) << "a 0.3 s full tap at 110 km/h";
  EXPECT_LT(sideways, 4.0f) << "no spin, no slide";
  // Slowed to 60 km/h, a handbrake turn swings it round on purpose.
  for (int i = 0; i < 500 && speedKmh() > 60; ++i) drive(0, 0.5f, 0, false, kDt);
  before = heading();
  drive(0, 0, 1, true, 1.0f);
  drive(0, 0, 0, false, 0.5f);
  EXPECT_GT(turnSince(before), 25.0f) << "handbrake turn";
}

TEST_P(EveryCar, HoldsAStraightHandsOffAndWithAPlayersTaps) {
  const int k = GetParam();
  flatGround();
  spawn(vehicleTuning(k));
  start();
  // Flat out for 300 m with no steering at all.
  for (int i = 0; i < 3000 && position().z < 300; ++i) drive(1, 0, 0, false, kDt);
  ASSERT_GE(position().z, 300.0f);
  EXPECT_LT(std::abs(position().x), 0.5f) << "hands off";
  // A player on the keys, after a nudge that puts the car off the line: every 0.3 s, a 0.1 s tap
  // towards the middle when the car will be more than 0.5 m out a second from now. For another 400 m it
  // must stay on a 12 m road, nose ahead.
  drive(1, 0, 1, false, 0.1f);
  drive(1, 0, 0, false, 0.4f);
  float widest = 0, worstHeading = 0;
  const float end = position().z + 400;
  for (int i = 0; i < 2000 && position().z < end; ++i) {
    const float soon = position().x + car.body->velocity().x;
    const float tap = std::abs(soon) > 0.5f ? (soon > 0 ? -1.0f : 1.0f) : 0.0f;
    drive(1, 0, tap, false, 0.1f);
    drive(1, 0, 0, false, 0.2f);
    widest = std::max(widest, std::abs(position().x));
    worstHeading = std::max(worstHeading, std::abs(std::fmod(heading() + 540.0f, 360.0f) - 180.0f));
  }
  EXPECT_GE(position().z, end) << "still going";
  EXPECT_LT(widest, 6.0f) << "on the road";
  EXPECT_LT(worstHeading, 20.0f) << "no spin";
}

INSTANTIATE_TEST_SUITE_P(Showroom, EveryCar, ::testing::ValuesIn([] {
                           std::vector<int> cars;
                           for (int k = 0; k < kVehicleCount; ++k)
                             if (k != kBikeVehicle) cars.push_back(k);
                           return cars;
                         }()));
