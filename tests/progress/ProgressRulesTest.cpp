// Progress rules: first-run set-up, key names and the mode table.
#include <gtest/gtest.h>

#include "engine/core/PreferencesStore.h"
#include "progress/FirstRun.h"
#include "progress/GameplayMode.h"
#include "progress/ProgressKeys.h"
#include "progress/StoreArithmetic.h"

// Calls the progress helpers directly, without an engine or a scene. Tests that need a store
// create their own, so nothing carries over from one to the next. They pin down the starting
// values, the spelling of keys, the stored number of each game mode and the limits at which
// additions stop.
TEST(FirstRun, FreshStoreGetsStartingCashAndSoundOnce) {
  eng::PreferencesStore store;
  runFirstRunInitialisation(store);
  EXPECT_EQ(store.getInt("cashin"), 500);
  EXPECT_FLOAT_EQ(store.getFloat("sound"), 1.0f);
  EXPECT_EQ(store.getInt("First"), 1);

  // A player who spent everything and muted the game keeps that on the next start.
  store.setInt("cashin", 0);
  store.setFloat("sound", 0.0f);
  // Zero is a real balance and a real volume here, not a sign of a missing value, so the second
  // call must not refill them.
  runFirstRunInitialisation(store);
  EXPECT_EQ(store.getInt("cashin"), 0);
  EXPECT_FLOAT_EQ(store.getFloat("sound"), 0.0f);
}

TEST(ProgressKeys, VehicleOwnershipKeysHaveNoLeadingZeros) {
  EXPECT_EQ(ProgressKeys::carKey(7), "car7");
  EXPECT_EQ(ProgressKeys::carKey(26), "car26");
}

TEST(GameplayMode, TableMatchesStoredValuesCountsAndCounters) {
  struct Row {
    int stored;
    int levels;
    const char* counter;
  };
  const Row rows[] = {{0, 18, "compare"}, {1, 13, "compare2"}, {2, 4, "compare3"}};
  for (const Row& r : rows) {
    auto mode = gameplayModeFromStored(r.stored);
    // Stops the test if the value gave no mode, because the checks below dereference it.
    ASSERT_TRUE(mode) << r.stored;
    EXPECT_EQ(storedValue(*mode), r.stored);
    EXPECT_EQ(gameplayModeInfo(*mode).levelCount, r.levels);
    EXPECT_EQ(gameplayModeInfo(*mode).unlockCounterKey, r.counter);
    // Levels count from 0: a mode with 18 levels has 17 as its last, and 18 no longer exists.
    EXPECT_TRUE(levelExists(*mode, r.levels - 1));
    EXPECT_FALSE(levelExists(*mode, r.levels)) << "one past the last level is where a finished mode leaves the player";
    EXPECT_FALSE(levelExists(*mode, -1));
  }
  EXPECT_FALSE(gameplayModeFromStored(-1));
  EXPECT_FALSE(gameplayModeFromStored(3));
  EXPECT_FALSE(gameplayModeFromStored(5));
}

TEST(StoreArithmetic, AdditionsHoldAtTheIntegerLimitsAndCashAtZero) {
  struct Case {
    std::int32_t a;
    // The addend is 64 bits wide, so it alone can lie outside the 32-bit range that the sum has to
    // stay in.
    std::int64_t b;
    std::int32_t sum;
  };
  // 2147483000 + 2000 would be 2147485000, so it stops at 2147483647. The lowest int is written as
  // -2147483647 - 1 because 2147483648 does not fit an int before the minus sign is applied.
  const Case cases[] = {{2147483000, 2000, 2147483647},  {2147483647, 1, 2147483647},   {-2147483647 - 1, -1, -2147483647 - 1},
                        {5, -7, -2},                      {0, 9223372036854775807LL, 2147483647},
                        {0, -9223372036854775807LL - 1, -2147483647 - 1}, {17, 1, 18}};
  for (const Case& c : cases) EXPECT_EQ(StoreArithmetic::saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;

  eng::PreferencesStore store;
  store.setInt("level_number", 2147483647);
  EXPECT_EQ(StoreArithmetic::addToInt(store, "level_number", 1), 2147483647);
  // This key was not set, so it counts as 0 and the result is 0 - 1 = -1.
  EXPECT_EQ(StoreArithmetic::addToInt(store, "compare", -1), -1) << "counters are not cash: no floor at 0";
  store.setInt("cashin", 100);
  // 100 - 300 would be -200; cash stops at 0, and the store must hold that same 0.
  EXPECT_EQ(StoreArithmetic::addCash(store, -300), 0);
  EXPECT_EQ(store.getInt("cashin"), 0);
  EXPECT_EQ(StoreArithmetic::addCash(store, 2147483647), 2147483647);
  EXPECT_EQ(StoreArithmetic::addCash(store, 1000), 2147483647);
}
