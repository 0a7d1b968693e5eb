// Run panels: pause and resume, the scene changes and what they store, the drawer, the reward and the fail panel.
#include <optional>

#include "gameplay/CashLabel.h"
#include "gameplay/FailReason.h"
#include "tests/gameplay/GameplayFixture.h"

using RunPanels = GameplayFixture;

// Each pass spoils the volume and the time scale before open(), so the values checked afterwards
// can come only from the start code. The case with no stored switch must stay first: the later
// cases write "sound", and nothing here removes it again.
TEST_F(RunPanels, StartAndResumeUseThePlayersVolumeAndFullTimeScaleWhateverTheMenuLeft) {
  struct Case {
    std::optional<float> sound;
    float volume;
  };
  // A store that never had the switch (the fresh test store, first case) plays.
  for (const Case k : {Case{{}, 1.0f}, Case{1.0f, 1.0f}, Case{0.0f, 0.0f}}) {
    if (k.sound) engine.store().setFloat("sound", *k.sound);
    // 0.5 is neither of the expected volumes, so a start that left the volume alone would fail in
    // every case.
    engine.setListenerVolume(0.5f);
    engine.time().setTimeScale(0.001f);
    open();
    EXPECT_FLOAT_EQ(engine.listenerVolume(), k.volume);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(c->cash->text, " 0");
    c->ModleSelctionBtn();
    c->OnPause();
    c->OnResume();
    // Pause mutes, so resume has to take the volume from the player's switch again: the third case
    // must come back to 0, not to 1.
    EXPECT_FLOAT_EQ(engine.listenerVolume(), k.volume);
  }
}

TEST_F(RunPanels, PauseMutesAndStopsTheClockResumeRestoresBoth) {
  open();
  c->ModleSelctionBtn();
  c->bikepanel->setActive(true);
  // Slow motion is running when the pause comes. Resume goes to full speed and does not bring back
  // the 0.3.
  engine.time().setTimeScale(0.3f);
  c->OnPause();
  EXPECT_FALSE(c->RcPanel->activeSelf());
  EXPECT_FALSE(c->bikepanel->activeSelf());
  EXPECT_TRUE(c->PausePanel->activeSelf());
  EXPECT_FLOAT_EQ(engine.listenerVolume(), 0.0f);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.0f);
  const double before = engine.time().time();
  frames(50);
  EXPECT_DOUBLE_EQ(engine.time().time(), before) << "game time stands still behind the pause panel";
  c->OnResume();
  EXPECT_TRUE(c->RcPanel->activeSelf());
  // The bike's panel was up before the pause and still stays hidden. Resume decides by the vehicle
  // and not by what pause hid; the next test adds the bike and gets the panel back.
  EXPECT_FALSE(c->bikepanel->activeSelf());
  EXPECT_FALSE(c->PausePanel->activeSelf());
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(engine.listenerVolume(), 1.0f);
}

TEST_F(RunPanels, ResumeBringsBackTheBikesPanelWhenTheBikeIsRidden) {
  // Pause hides both driving panels; resume used to show only the car's, leaving a bike without controls.
  engine.store().setInt("MNum", 12);
  // "car" plus the vehicle number is the ownership flag that a purchase writes as 1.
  engine.store().setInt("car12", 1);
  open();
  eng::Scene& s = c->scene();
  // The child has to hang under the selected vehicle, number 12, and carry exactly this name to
  // stand for a ridden bike.
  s.createObject("rigid_bike", c->CarModle[12]);
  ASSERT_EQ(c->modleNum(), 12);
  c->ModleSelctionBtn();
  c->bikepanel->setActive(true);
  c->OnPause();
  EXPECT_FALSE(c->bikepanel->activeSelf());
  c->OnResume();
  EXPECT_TRUE(c->RcPanel->activeSelf());
  EXPECT_TRUE(c->bikepanel->activeSelf());
}

TEST_F(RunPanels, WaysOutStoreWhatTheNextSceneNeeds) {
  struct Case {
    const char* operation;
    int levelAfter;
    bool nextClickAfter;
    const char* scene;
  };
  // After completing Ramps level 4 the store already names level 5.
  const Case cases[] = {{"OnRestart", 5, true, "GamePlay"},
                        {"OnCompleteRestart", 4, true, "GamePlay"},
                        {"OnHome", 5, false, "GamePlay"},
                        {"OnNext", 5, true, "MainMenu_Rk"}};
  // The store and the static flag outlive the scene, so both are set again for each way out.
  // Starting the flag at true makes OnHome's false a real change, and the level only moves for
  // OnCompleteRestart, from 5 back to 4.
  for (const Case& k : cases) {
    engine.store().setInt("level_number", 5);
    MAPlayUI::isnextClick = true;
    open();
    c->invokeOperation(k.operation);
    frames(1);
    EXPECT_EQ(engine.store().getInt("level_number"), k.levelAfter);
    EXPECT_EQ(MAPlayUI::isnextClick, k.nextClickAfter);
    EXPECT_EQ(engine.currentScene()->name(), k.scene);
    // The scene left behind is also called GamePlay, so the name alone cannot prove a reload in
    // three of the rows. The cleared instance does.
    EXPECT_EQ(MAPlayUI::inst, nullptr) << "the old controller went with its scene";
  }
}

TEST_F(RunPanels, DrawerToggledTwiceReturnsToItsFirstStateAndTheFlagOutlivesTheScene) {
  open();
  c->toglee();
  EXPECT_TRUE(c->uianim->getBool("Open"));
  EXPECT_TRUE(MAPlayUI::tfunction);
  c->toglee();
  EXPECT_FALSE(c->uianim->getBool("Open"));
  EXPECT_FALSE(MAPlayUI::tfunction);

  c->toglee();
  open();  // a new scene: the drawer starts closed while the flag still says open
  // The toggle flips the static flag and hands the result to the animator. The flag goes from true
  // to false here while the new drawer is already closed, so this press moves nothing and the next
  // one opens it.
  c->toglee();
  EXPECT_FALSE(MAPlayUI::tfunction);
  EXPECT_FALSE(c->uianim->getBool("Open"));
  c->toglee();
  EXPECT_TRUE(c->uianim->getBool("Open"));
}

// Two rewards of 2000 on 300 give 4300, while the label keeps the text it got at scene start.
TEST_F(RunPanels, RewardAddsToTheStoreButNotToTheLabel) {
  engine.store().setInt("cashin", 300);
  open();
  c->rewardvido();
  c->rewardvido();
  EXPECT_EQ(engine.store().getInt("cashin"), 4300);
  EXPECT_EQ(c->cash->text, " 300");
}

TEST_F(RunPanels, RewardNearTheIntegerLimitHoldsThereAndCashNeverGoesBelowZero) {
  // A plain addition stored -2147482296 here.
  const std::pair<int, int> cases[] = {{2147483000, 2147483647}, {2147481647, 2147483647}, {-2147482296, 0}, {-500, 1500}};
  // One scene serves all the cases because the reward reads the stored cash afresh on each call.
  // The second case lands exactly on the limit without passing it. The floor applies to the sum,
  // not to the old balance: -500 gives 1500, not 2000.
  open();
  for (const auto& [before, after] : cases) {
    engine.store().setInt("cashin", before);
    c->rewardvido();
    EXPECT_EQ(engine.store().getInt("cashin"), after) << before;
  }
}

TEST_F(RunPanels, FailPanelOpensWithItsLogLine) {
  open();
  // The log is shared by the whole process, so the search begins at this mark and an earlier
  // test's line cannot satisfy it.
  std::size_t mark = eng::Log::instance().history().size();
  c->NewLevelFail();
  EXPECT_TRUE(c->FailPanel->activeSelf());
  EXPECT_TRUE(eng::Log::instance().findSince(mark, "level fails"));
}

TEST_F(RunPanels, TheFailPanelNamesTheFirstCauseOfTheRun) {
  open();
  auto* reason = c->FailPanel->add<FailReason>();
  reason->label = make(c->scene(), "FailReasonText", true)->add<eng::Text>();
  reason->hitText = make(c->scene(), "FailText", false)->add<eng::Text>();
  // Blown off by the spikes, the car then falls into a kill zone: the spikes ended the run.
  FailReason::report(c->scene(), FailCause::Spikes);
  // The second report must change neither text, since the first cause holds until a new scene is
  // opened.
  FailReason::report(c->scene(), FailCause::FellOff);
  EXPECT_EQ(reason->label->text, "SPIKES");
  EXPECT_EQ(reason->hitText->text, "SPIKES!");
  // The health bar's end reports itself through the controller.
  open();
  // The new scene has a new fail panel, so the component is added again, and the spikes from the
  // first run must not show up here.
  reason = c->FailPanel->add<FailReason>();
  reason->label = make(c->scene(), "FailReasonText", true)->add<eng::Text>();
  c->NewLevelFail();
  EXPECT_EQ(reason->label->text, "OUT OF HEALTH");
}

TEST_F(RunPanels, TheCashLabelShowsAPaymentInTheFrameItIsMade) {
  struct Payer : eng::Behaviour {
    std::string_view typeName() const override { return "Payer"; }
    bool pay = false;
    void update() override {
      // The payment happens inside a frame's update, and a single frame runs before the check. A
      // label that caught up one frame late would still read " 0".
      if (pay) engine().store().setInt("cashin", engine().store().getInt("cashin") + 2000);
      pay = false;
    }
  };
  open();
  auto* label = c->cash->object().add<CashLabel>();
  label->label = c->cash;
  label->prefix = " ";
  auto* payer = make(c->scene(), "Payer", true)->add<Payer>();
  // This frame lets the new components settle before the payment, so the next frame measures the
  // payment alone.
  frames(1);
  payer->pay = true;
  frames(1);
  EXPECT_EQ(c->cash->text, " 2000");
}
