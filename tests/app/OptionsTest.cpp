// Command-line options: good ones parse, bad ones are named.
#include <gtest/gtest.h>

#include "app/Options.h"

TEST(Options, ParsesEveryOption) {
  Options o;
  auto error = parseOptions({"--headless", "--fixed-dt", "0.02", "--data-dir", "/tmp/x", "--seed", "42", "--scene",
                             "GamePlay", "--script", "s.txt", "--screenshot", "a.png", "--screenshot-at", "2.5", "--autopilot"},
                            o);
  ASSERT_FALSE(error) << *error;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.autopilot);
  EXPECT_FLOAT_EQ(*o.fixedDt, 0.02f);
  EXPECT_EQ(*o.seed, 42u);
  EXPECT_EQ(*o.scene, "GamePlay");
  EXPECT_FLOAT_EQ(o.screenshotAt, 2.5f);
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
  };
  for (const auto& [args, message] : cases) {
    Options o;
    auto error = parseOptions(args, o);
    ASSERT_TRUE(error) << args[0];
    EXPECT_NE(error->find(message), std::string::npos) << *error;
  }
}
