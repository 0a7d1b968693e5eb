// Command-line options: good ones parse, bad ones are named.
#include <gtest/gtest.h>

#include "app/Options.h"

TEST(Options, ParsesEveryOption) {
  Options o;
  auto error = parseOptions({"--headless", "--fixed-dt", "0.02", "--data-dir", "/tmp/x", "--seed", "42", "--scene",
                             "GamePlay", "--script", "s.txt", "--screenshot", "a.png", "--screenshot-at", "2.5",
                             "--stats", "frames.csv", "--autopilot"},
                            o);
  ASSERT_FALSE(error) << *error;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.autopilot);
  EXPECT_FLOAT_EQ(*o.fixedDt, 0.02f);
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(*o.scene, "GamePlay");
  EXPECT_FLOAT_EQ(o.screenshotAt, 2.5f);
  EXPECT_EQ(*o.stats, "frames.csv");
  EXPECT_FALSE(o.autopilotKeys);
  Options keys;
  ASSERT_FALSE(parseOptions({"--autopilot=keys"}, keys));
  EXPECT_TRUE(keys.autopilot && keys.autopilotKeys);
  EXPECT_TRUE(parseOptions({"--autopilot=robot"}, keys)) << "an unknown driver is an error";
  Options prove;
  ASSERT_FALSE(parseOptions({"--import", "mine.xml", "--prove-course", "c.xml", "--driver", "keys", "--vehicle", "7"}, prove));
  EXPECT_EQ(*prove.importCourse, "mine.xml");
  EXPECT_EQ(*prove.proveCourse, "c.xml");
  EXPECT_TRUE(prove.proveWithKeys);
  EXPECT_EQ(prove.proveVehicle, 7);
}

// A whole number fills sceneIndex and other text fills scene. The last value is the largest 32-bit
// int, the upper end of what is accepted.
TEST(Options, SceneIsANameOrAnIndexThatFits) {
  Options o;
  ASSERT_FALSE(parseOptions({"--scene", "2"}, o));
  EXPECT_EQ(o.sceneIndex, 2);
  // A fresh Options, so that the index 2 set above cannot show up here.
  Options named;
  ASSERT_FALSE(parseOptions({"--scene", "MainMenu_Rk"}, named));
  EXPECT_FALSE(named.sceneIndex);
  EXPECT_EQ(*named.scene, "MainMenu_Rk");
  Options biggest;
  ASSERT_FALSE(parseOptions({"--scene", "2147483647"}, biggest));
  EXPECT_EQ(biggest.sceneIndex, 2147483647);
}

TEST(Options, BadOptionsAreNamed) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--fly"}, "unknown option: --fly"},
      {{"--fixed-dt"}, "--fixed-dt needs"},
      {{"--fixed-dt", "0"}, "--fixed-dt: not a valid"},
      {{"--fixed-dt", "fast"}, "--fixed-dt: not a valid"},
      {{"--seed", "-3"}, "--seed: not a whole number"},
      {{"--platform", "ios"}, "--platform must be"},
      {{"--script"}, "--script needs"},
      // Used to be cut to an int: 4294967298 started scene 2.
      {{"--scene", "4294967298"}, "--scene: not a valid build index"},
      {{"--scene", "-1"}, "--scene: not a valid build index"},
      {{"--scene", "99999999999999999999"}, "--scene: not a valid build index"},
      {{"--seed", "18446744073709551616"}, "--seed: not a whole number"},
      {{"--fixed-dt", "2"}, "--fixed-dt: not a valid"},
      {{"--fixed-dt", "1e-50"}, "--fixed-dt: not a valid"},
      {{"--run-seconds", "1e30"}, "--run-seconds: not a valid"},
      {{"--run-seconds", "inf"}, "--run-seconds: not a valid"},
      {{"--screenshot-at", "nan"}, "--screenshot-at: not a valid"},
      {{"--screenshot-at", "-1"}, "--screenshot-at: not a valid"},
      {{"--stats"}, "--stats needs"},
      {{"--import"}, "--import needs"},
      {{"--prove-course", ""}, "--prove-course needs"},
      {{"--driver", "robot"}, "--driver must be"},
      {{"--vehicle", "-1"}, "--vehicle needs"},
      {{"--vehicle", "car"}, "--vehicle needs"},
  };
  for (const auto& [args, message] : cases) {
    Options o;
    auto error = parseOptions(args, o);
    ASSERT_TRUE(error) << args[0];
    EXPECT_NE(error->find(message), std::string::npos) << *error;
  }
}
