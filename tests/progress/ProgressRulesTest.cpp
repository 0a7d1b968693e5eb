// Progress rules: first-run set-up, key names and the mode table.
#include <gtest/gtest.h>

#include "engine/core/PreferencesStore.h"
#include "progress/FirstRun.h"
#include "progress/GameplayMode.h"
#include "progress/ProgressKeys.h"

TEST(FirstRun, FreshStoreGetsStartingCashAndSoundOnce) {
  eng::PreferencesStore store;
  runFirstRunInitialisation(store);
  EXPECT_EQ(store.getInt("cashin"), 500);
  EXPECT_FLOAT_EQ(store.getFloat("sound"), 1.0f);
  EXPECT_EQ(store.getInt("First"), 1);

  // A player who spent everything and muted the game keeps that on the next start.
  store.setInt("cashin", 0);
  store.setFloat("sound", 0.0f);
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
    ASSERT_TRUE(mode) << r.stored;
    EXPECT_EQ(storedValue(*mode), r.stored);
    EXPECT_EQ(gameplayModeInfo(*mode).levelCount, r.levels);
    EXPECT_EQ(gameplayModeInfo(*mode).unlockCounterKey, r.counter);
    EXPECT_TRUE(levelExists(*mode, r.levels - 1));
    EXPECT_FALSE(levelExists(*mode, r.levels)) << "one past the last level is where a finished mode leaves the player";
    EXPECT_FALSE(levelExists(*mode, -1));
  }
  EXPECT_FALSE(gameplayModeFromStored(-1));
  EXPECT_FALSE(gameplayModeFromStored(3));
  EXPECT_FALSE(gameplayModeFromStored(5));
}
