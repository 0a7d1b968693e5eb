#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "replay/ReplaySaver.h"
#include "tests/replay/ReplayTestRun.h"

// An engine without a data folder (tests, tools) keeps runs in memory and writes nothing anywhere.
TEST(ReplaySaver, WithoutADataFolderRunsStayInMemory) {
  const auto before = std::filesystem::current_path();
  eng::Engine engine;
  auto& saver = engine.module<ReplaySaver>();
  auto run = std::make_shared<const Replay>(makeTestRun(0.5f));
  saver.submitRun(run);
  saver.keepRun(run);
  saver.waitIdle();
  EXPECT_EQ(saver.lastRun(), run);
  EXPECT_TRUE(saver.folder().empty());
  EXPECT_TRUE(saver.written().empty());
  EXPECT_FALSE(std::filesystem::exists(before / "replays"));
}
