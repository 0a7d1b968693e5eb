// The bike's numeric rules as tables: steering limit by speed, shown speed, engine speed and gears,
// crash windows, the wheelie's drop and spring, and the engine sound's cross-fade.
#include <gtest/gtest.h>

#include "bike/BikeController.h"
#include "bike/BikeRules.h"
#include "bike/KeyCurve.h"

using namespace bike_rules;

// The curve eases in and out between its ends: at 25 km/h a quarter of the way gives 3 x 0.0625 -
// 2 x 0.015625 = 0.15625, and 20 - 19 x 0.15625 = 17.03125. Below 0 and above 100 it holds the end
// values.
TEST(BikeRules, SteeringLimitEasesFromTwentyDegreesToOneAtAHundred) {
  const KeyCurve curve = BikeController().wheelbarRestrictCurve;
  struct Case {
    float speed, degrees;
  };
  for (const Case c : {Case{0, 20}, {25, 17.03125f}, {50, 10.5f}, {75, 3.96875f}, {100, 1}, {180, 1}, {-5, 20}})
    EXPECT_NEAR(curve.evaluate(c.speed), c.degrees, 1e-3f) << c.speed << " km/h";
}

// Tenths are rounded to a whole number first, with halves going to the even one: 122.5 becomes 122
// and shows 12.2, while 123.5 becomes 124 and shows 12.4.
TEST(BikeRules, ShownSpeedIsTenthsOfKmhWithHalvesToEven) {
  struct Case {
    float tenths, shown;
  };
  for (const Case c : {Case{122.5f, 12.2f}, {123.5f, 12.4f}, {122.4f, 12.2f}, {0.4f, 0}, {0.5f, 0}, {1.5f, 0.2f}})
    EXPECT_NEAR(speedFromTenths(c.tenths), c.shown, 1e-5f) << c.tenths << " tenths";
  EXPECT_EQ(shownSpeed(0.0138f), 0.0f) << "a creep of 0.0138 m/s shows 0";
  EXPECT_NEAR(shownSpeed(10), 36.0f, 1e-4f);
}

// Exactly 9500 still passes. One step over, 951 x 10 = 9510, falls back to 9000 and not to the
// limit itself. A negative speed goes through unchanged.
TEST(BikeRules, EngineSpeedIsPinnedAboveTheRedline) {
  struct Case {
    float wheelRpm, ratio, expected;
  };
  for (const Case c : {Case{100, 10, 1000}, {950, 10, 9500}, {951, 10, 9000}, {-50, 10, -500}})
    EXPECT_FLOAT_EQ(engineRpm(c.wheelRpm, c.ratio, 9500, 9000), c.expected) << c.wheelRpm << " rpm";
}

// Gears are indices into the ratios, so a higher gear has a smaller ratio. Candidates are judged
// by ratio times wheel speed, not by the engine speed passed in, which just decides whether to
// shift. At a wheel speed of 1100 even the last gear gives 9900, so the gear stays.
TEST(BikeRules, GearsGoUpToTheLowestUnderMaxAndDownToTheHighestOverMin) {
  const float ratios[] = {19, 14, 11, 9};
  struct Case {
    const char* what;
    int gear;
    float engine, wheel;
    int expected;
  };
  const Case cases[] = {
      {"up from first: 14 x 600 = 8400 is the first under 9000", 0, 11400, 600, 1},
      {"up skips to the first gear that fits: 9 x 900 = 8100", 0, 9000, 900, 3},
      {"nothing fits: stays", 1, 9000, 1100, 1},
      {"between the limits: stays", 2, 5000, 500, 2},
      {"down to the highest over 3000: 11 x 300 = 3300", 3, 2700, 300, 2},
      {"a wheel turning backwards never shifts", 2, -400, -40, 2},
      {"standing still: no gear is over min", 3, 0, 0, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(shiftGears(c.gear, c.engine, c.wheel, ratios, 9000, 3000), c.expected) << c.what;
  EXPECT_EQ(shiftGears(7, 5000, 500, ratios, 9000, 3000), 3) << "a gear outside the list is brought inside it";
}

// Roll is tested against 70 to 290 and pitch against 75 to 285, and either one is enough. The yaw
// values of 90 and 180 have no influence.
TEST(BikeRules, CrashWindowsIncludeTheirBounds) {
  struct Case {
    eng::Vec3 euler;
    bool crashed;
  };
  const Case cases[] = {
      {{0, 0, 70}, true},    {{0, 0, 69.9f}, false}, {{0, 0, 290}, true},  {{0, 0, 290.1f}, false},
      {{75, 0, 0}, true},    {{74.9f, 0, 0}, false}, {{285, 90, 5}, true}, {{350, 180, 350}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(inCrashWindow(c.euler, 70, 290, 75, 285), c.crashed) << c.euler.x << " " << c.euler.z;
}

TEST(BikeRules, OnItsWheelsTheBikeIsUprightAgainstTheGroundUnderIt) {
  // Up a loop's wall and over its top the bike stands on its road; on flat ground a fallen bike is
  // still fallen.
  struct Case {
    const char* what;
    eng::Vec3 euler;
    eng::Vec3 normal;
    bool crashed;
  };
  const Case cases[] = {
      {"flat, upright", {0, 30, 0}, {0, 1, 0}, false},
      {"flat, on its side", {0, 30, 80}, {0, 1, 0}, true},
      {"up a loop's wall", {270, 0, 0}, {0, 0, -1}, false},
      {"over a loop's top", {180, 0, 0}, {0, -1, 0}, false},
      {"on a wall, fallen over against it", {270, 0, 0}, {0, 1, 0}, true},
      {"round a 60 degree bank, leaning 75 with it", {0, 0, 75}, {-0.866f, 0.5f, 0}, false},
  };
  const eng::Quat parent(1, 0, 0, 0);
  for (const Case& c : cases) {
    const eng::Vec3 a = attitudeOnSurface(eng::quatFromEuler(c.euler), parent, c.normal);
    EXPECT_EQ(inCrashWindow(a, 70, 290, 70, 290), c.crashed) << c.what << ": " << a.x << " " << a.y << " " << a.z;
  }
  // On flat ground the attitude is the bike's own, heading included, in its parent's frame.
  const eng::Quat turned = eng::quatFromEuler({0, 40, 0});
  const eng::Vec3 own = attitudeOnSurface(turned * eng::quatFromEuler({10, 20, 5}), turned, {0, 1, 0});
  EXPECT_NEAR(own.x, 10, 1e-3f);
  EXPECT_NEAR(own.y, 20, 1e-3f);
  EXPECT_NEAR(own.z, 5, 1e-3f);
}

TEST(BikeRules, WheelieDropFollowsSpeedAndIsCappedOnlyWithTheLean) {
  struct Case {
    float speed, roll, drop;
  };
  // The lean only decides whether the cap of 0.5 is reached.
  for (const Case c : {Case{30, 0, 0.1f}, {30, 15, 0.5f}, {30, 345, 0.5f}, {30, 5, 0.1f}, {180, 0, 0.5f}, {90, 180, 0.3f}})
    EXPECT_NEAR(wheelieDrop(c.speed, c.roll), c.drop, 1e-5f) << c.speed << " km/h, roll " << c.roll;
}

// Each degree below 360 adds 500 to the base of 20000: pitch 350 gives 20000 + 10 x 500 = 25000.
// At 300 the sum would be 30000 and is held at 20000. At 200 and below the current spring, 1234
// here, comes back unchanged.
TEST(BikeRules, WheelieStiffensTheRearSpringByPitchUpToTwentyThousand) {
  struct Case {
    float pitch, spring;
  };
  for (const Case c : {Case{350, 25000}, {355, 22500}, {300, 40000}, {201, 40000}, {200, 1234}, {10, 1234}})
    EXPECT_FLOAT_EQ(wheelieRearSpring(c.pitch, 20000, 1234), c.spring) << "pitch " << c.pitch;
}

// The layers follow the share of the maximum, without its sign: 4500 of 9000 is 0.5, so idle pitch
// is 1.5 and the other three are 0.5. The share is not limited to 1, so 9900 gives an idle volume
// of -0.1.
TEST(BikeRules, EngineLayersCrossFadeByEngineSpeed) {
  struct Case {
    float rpm;
    EngineLayers want;
  };
  for (const Case c : {Case{0, {1, 1, 0, 0}}, {4500, {1.5f, 0.5f, 0.5f, 0.5f}}, {-4500, {1.5f, 0.5f, 0.5f, 0.5f}},
                       {9000, {2, 0, 1, 1}}, {9900, {2.1f, -0.1f, 1.1f, 1.1f}}}) {
    const EngineLayers l = engineLayers(c.rpm, 9000);
    EXPECT_NEAR(l.idlePitch, c.want.idlePitch, 1e-5f) << c.rpm;
    EXPECT_NEAR(l.idleVolume, c.want.idleVolume, 1e-5f) << c.rpm;
    EXPECT_NEAR(l.highPitch, c.want.highPitch, 1e-5f) << c.rpm;
    EXPECT_NEAR(l.highVolume, c.want.highVolume, 1e-5f) << c.rpm;
  }
  const EngineLayers idle = engineLayers(5000, 0);
  EXPECT_EQ(idle.idlePitch, 1) << "a maximum of 0 sounds like idle, not like a division by zero";
  EXPECT_EQ(idle.highVolume, 0);
}
