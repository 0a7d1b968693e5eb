// What the gameplay scene makes by code is made ahead, in the menu's frames, as the program does it: then
// the first "GamePlay" load makes none of it again. Without the preparation it is all made on demand.
#include <gtest/gtest.h>

#include "engine/core/GeneratedAssets.h"
#include "engine/physics/TriangleBvhCache.h"
#include "progress/LGENQ.h"
#include "scenes/GamePlayAssets.h"
#include "scenes/LevelEventsSounds.h"
#include "tests/scenes/SceneFixture.h"

namespace {
struct GamePlayPreparation : SceneFixture {
  eng::GeneratedAssets& assets() { return engine.module<eng::GeneratedAssets>(); }
  int treesBuilt() { return engine.module<eng::TriangleBvhCache>().built(); }
  // Menu frames until every queued job is done (with a bound, so a job that never ends fails the test).
  void runMenuUntilPrepared() {
    for (int i = 0; i < 600 && assets().queued() > 0; ++i) engine.step(1.0f / 60);
    EXPECT_EQ(assets().queued(), 0u) << "the queued work ends";
  }
};

TEST_F(GamePlayPreparation, MenuFramesMakeWhatTheFirstLoadWouldMake) {
  engine.store().setInt("mode", 0);
  prepareGamePlayAssets(engine);
  open("MainMenu_Rk");
  runMenuUntilPrepared();
  const int made = assets().madeCount();
  EXPECT_GT(made, 40) << "clips, dial faces and the 35 courses";
  // The finish sound is put together in two frames; it is the one made at once.
  const auto win = assets().get<eng::AudioClip>("win", [] { return eng::AudioClipRef(); });
  ASSERT_TRUE(win);
  EXPECT_EQ(win->pcm().samples, winSound()->pcm().samples);
  ASSERT_TRUE(LGENQ::inst);
  LGENQ::inst->LevelSelection(11);
  runMenuUntilPrepared();
  const int trees = treesBuilt();
  EXPECT_GT(trees, 5) << "the chosen course's trees are built while the loading bar fills";

  open("GamePlay");
  EXPECT_EQ(assets().madeCount(), made) << "the load found every generated asset made";
  EXPECT_EQ(treesBuilt(), trees) << "and every tree of the chosen course";
  auto* active = named("levels[11]");
  ASSERT_TRUE(active);
  EXPECT_TRUE(active->findChild("Road")) << "the course is built all the same";
}

TEST_F(GamePlayPreparation, LoadBeforeThePreparationEndsMakesTheRestOnDemand) {
  engine.store().setInt("mode", 0);
  engine.store().setInt("level_number", 11);
  prepareGamePlayAssets(engine);
  open("MainMenu_Rk");
  // A script or a fast hand: "GamePlay" a few frames in, with most of the queue still waiting.
  for (int i = 0; i < 3; ++i) engine.step(1.0f / 60);
  ASSERT_GT(assets().queued(), 10u);
  const int trees = treesBuilt();
  open("GamePlay");
  EXPECT_GT(treesBuilt(), trees) << "the course's trees are built in its first frame";
  EXPECT_TRUE(named("levels[11]")->findChild("Road"));
  // The rest of the queue finds its assets made and makes nothing twice.
  const int made = assets().madeCount();
  runMenuUntilPrepared();
  EXPECT_EQ(assets().madeCount(), made);
}

TEST_F(GamePlayPreparation, LoadingBarLeftForAnotherLevelStillLoadsTheOneChosenLast) {
  engine.store().setInt("mode", 0);
  open("MainMenu_Rk");
  ASSERT_TRUE(LGENQ::inst);
  LGENQ::inst->LevelSelection(11);
  LGENQ::inst->cancelLoading();
  LGENQ::inst->LevelSelection(3);
  runMenuUntilPrepared();
  const int trees = treesBuilt();
  open("GamePlay");
  EXPECT_EQ(treesBuilt(), trees) << "level 4's trees were made on the loading screen";
  EXPECT_TRUE(named("levels[3]")->findChild("Road"));
}
TEST_F(GamePlayPreparation, QuittingWhileTheLoadingBarBuildsTreesLeavesNothingBehind) {
  engine.store().setInt("mode", 0);
  open("MainMenu_Rk");
  ASSERT_TRUE(LGENQ::inst);
  LGENQ::inst->LevelSelection(11);
  // The course's surfaces are made and a few trees built; the engine then goes with the rest queued
  // (the sanitizer build checks that this frees everything cleanly).
  for (int i = 0; i < 3; ++i) engine.step(1.0f / 60);
  EXPECT_GT(treesBuilt(), 0);
  EXPECT_GT(assets().queued(), 0u);
}
}  // namespace
