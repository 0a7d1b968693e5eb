// The gameplay back key closes the topmost screen and never opens one beneath another.
#include "gameplay/PauseKey.h"

#include "tests/gameplay/GameplayFixture.h"

namespace {
struct BackKey : GameplayFixture {
  PauseKey* key = nullptr;
  eng::Object* complete = nullptr;
  void openWithKey() {
    open();
    key = c->object().add<PauseKey>();
    key->controller = c;
    complete = make(*engine.currentScene(), "CompletePanel", false);
    key->completePanel = complete;
  }
};
}  // namespace

TEST_F(BackKey, InTheShowroomItLeavesForTheLevelList) {
  openWithKey();
  key->back();
  EXPECT_TRUE(MAPlayUI::isnextClick);
  frames(1);
  EXPECT_EQ(engine.currentScene()->name(), "MainMenu_Rk");
}

TEST_F(BackKey, WhileDrivingItPausesAndOnThePausePanelItResumes) {
  openWithKey();
  c->ModleSelctionBtn();
  key->back();
  EXPECT_TRUE(c->PausePanel->activeSelf());
  EXPECT_FALSE(c->RcPanel->activeSelf());
  key->back();
  EXPECT_FALSE(c->PausePanel->activeSelf());
  EXPECT_TRUE(c->RcPanel->activeSelf());
}

TEST_F(BackKey, AnOpenDrawerClosesFirst) {
  openWithKey();
  c->ModleSelctionBtn();
  c->toglee();
  key->back();
  EXPECT_FALSE(c->uianim->getBool("Open"));
  EXPECT_FALSE(c->PausePanel->activeSelf()) << "one press, one screen";
  EXPECT_TRUE(c->RcPanel->activeSelf());
}

TEST_F(BackKey, TheEndPanelsLeaveForTheLevelListAndNeverOpenThePausePanelBeneath) {
  for (bool failed : {true, false}) {
    openWithKey();
    c->ModleSelctionBtn();
    // The Death-mode fail and the finish can leave the driving panel up under their panel.
    (failed ? c->FailPanel : complete)->setActive(true);
    key->back();
    EXPECT_FALSE(c->PausePanel->activeSelf()) << (failed ? "fail" : "complete");
    EXPECT_TRUE(MAPlayUI::isnextClick);
    frames(1);
    EXPECT_EQ(engine.currentScene()->name(), "MainMenu_Rk");
    MAPlayUI::isnextClick = false;
  }
}

TEST_F(BackKey, BetweenAHazardAndTheFailPanelItDoesNothing) {
  openWithKey();
  c->ModleSelctionBtn();
  c->RcPanel->setActive(false);  // the kill zone hid the controls; the fail panel comes 5 s later
  key->back();
  EXPECT_FALSE(c->PausePanel->activeSelf());
  EXPECT_FALSE(MAPlayUI::isnextClick);
  frames(1);
  EXPECT_EQ(engine.currentScene()->name(), "GamePlay");
}
