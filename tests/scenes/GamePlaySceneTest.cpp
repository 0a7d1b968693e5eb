// The real "GamePlay" screens at work: the drawer's slide, the loading overlay, and the next-level button
// that stays away when a mode has no next level.
#include <set>

#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "packages/cars/CarController.h"
#include "tests/scenes/SceneFixture.h"

using GamePlayScene = SceneFixture;

TEST_F(GamePlayScene, DrawerSlidesInWhileOpenAndBackWhenToggledAgain) {
  open("GamePlay");
  MAPlayUI::inst->ModleSelctionBtn();
  auto* drawer = named("uianim")->get<eng::RectTransform>();
  const float closedX = drawer->anchoredPosition.x;
  EXPECT_LT(closedX, 0) << "closed, it waits off screen";
  MAPlayUI::inst->toglee();
  for (int i = 0; i < 30; ++i) engine.step(0.02f);
  EXPECT_GT(drawer->anchoredPosition.x, 0);
  MAPlayUI::inst->toglee();
  for (int i = 0; i < 30; ++i) engine.step(0.02f);
  EXPECT_NEAR(drawer->anchoredPosition.x, closedX, 1e-3f);
  EXPECT_FALSE(MAPlayUI::tfunction);
}

TEST_F(GamePlayScene, LoadingOverlayGoesAsSoonAsTheSceneIsUp) {
  // The scene is built before its first frame; holding the overlay for two seconds more only made a
  // retry slow.
  open("GamePlay");
  EXPECT_TRUE(named("addloading")->activeSelf());
  for (int i = 0; i < 3; ++i) engine.step(0.02f);
  EXPECT_FALSE(named("addloading")->activeSelf());
  EXPECT_TRUE(named("Selectbtn")->activeInHierarchy());
}

TEST_F(GamePlayScene, NextLevelButtonOnlyWhileTheModeHasANextLevel) {
  struct Case {
    int mode;
    int levelAfterFinish;
    bool next;
  };
  for (const Case& k : {Case{0, 5, true}, Case{0, 17, true}, Case{0, 18, false}, Case{1, 13, false}, Case{2, 3, true},
                        Case{2, 4, false}}) {
    engine.store().setInt("mode", k.mode);
    engine.store().setInt("level_number", k.levelAfterFinish - 1);
    open("GamePlay");
    // The finish shows the panel first and raises the level a moment later, in the same call.
    named("CompletePanel")->setActive(true);
    engine.store().setInt("level_number", k.levelAfterFinish);
    engine.step(0.02f);
    EXPECT_EQ(named("NextLevelButton")->activeSelf(), k.next) << k.mode << "/" << k.levelAfterFinish;
    EXPECT_EQ(named("AllLevelsDone")->activeSelf(), !k.next);
    EXPECT_TRUE(named("ReplayButton")->activeSelf());
    EXPECT_TRUE(named("CompleteLevelsButton")->activeSelf());
    // The shown buttons, the replay viewer's among them, stand centred with or without NEXT.
    float sum = 0;
    for (const char* b : {"NextLevelButton", "ReplayButton", "CompleteLevelsButton", "CompleteWatchReplayButton"})
      if (named(b)->activeSelf()) sum += named(b)->get<eng::RectTransform>()->anchoredPosition.x;
    EXPECT_NEAR(sum, 0, 1e-3f);
  }
}

TEST_F(GamePlayScene, CarsShareOneEngineAndSkidClipAcrossLoads) {
  // Each car synthesising its own clips on every load made the scene slow to load and memory creep.
  auto clips = [&] {
    std::set<const eng::AudioClip*> seen;
    int cars = 0;
    for (const auto& o : engine.currentScene()->objects()) {
      auto* car = o->get<cars::CarController>();
      if (!car) continue;
      ++cars;
      seen.insert(car->engineSound->clip.get());
      seen.insert(car->skidSound->clip.get());
    }
    EXPECT_GT(cars, 20);
    return seen;
  };
  open("GamePlay");
  const auto first = clips();
  EXPECT_EQ(first.size(), 2u) << "one engine clip and one skid clip for all cars";
  open("GamePlay");
  EXPECT_EQ(clips(), first) << "a reload makes nothing new";
}
