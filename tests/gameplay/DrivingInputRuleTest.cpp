// The driving input rule: which screens hold the vehicle, for the cars' panel and the bike's alike.
#include "gameplay/DrivingInputRule.h"

#include <functional>

#include "tests/gameplay/GameplayFixture.h"

using DrivingInputRule = GameplayFixture;

// Brings a gameplay controller into one screen state after another and asks drivingInputAllowed
// whether a given controls panel may drive the vehicle. Each test but the last opens the scene,
// confirms the vehicle so that RcPanel shows, and then gets the countdown out of the way, through
// timeLeft or Timer(), before it can expect true.
TEST_F(DrivingInputRule, OnlyShownControlsWithNoPanelOverThemAndTheCountdownAtGoDrive) {
  open();
  EXPECT_FALSE(drivingInputAllowed(*c, c->RcPanel)) << "the showroom: controls hidden";
  c->ModleSelctionBtn();
  frames(1);
  EXPECT_FALSE(drivingInputAllowed(*c, c->RcPanel)) << "the countdown still counts";
  // No frame is stepped after this, so the rule has to follow the field itself and not the label
  // drawn from it.
  countDown->timeLeft = 0.99f;
  EXPECT_TRUE(drivingInputAllowed(*c, c->RcPanel)) << "\"GO\" is up";
  EXPECT_FALSE(drivingInputAllowed(*c, c->bikepanel)) << "the bike's panel is not shown";
  EXPECT_FALSE(drivingInputAllowed(*c, nullptr));

  struct Case {
    const char* what;
    std::function<void()> set, undo;
  };
  const Case cases[] = {
      {"paused", [&] { c->OnPause(); }, [&] { c->OnResume(); }},
      {"fail panel over live controls", [&] { c->FailPanel->setActive(true); }, [&] { c->FailPanel->setActive(false); }},
      {"drawer open", [&] { c->toglee(); }, [&] { c->toglee(); }},
      {"controls hidden by a hazard", [&] { c->RcPanel->setActive(false); }, [&] { c->RcPanel->setActive(true); }},
  };
  // Getting true back after each undo proves that the next case's false comes from its own change
  // and not from a leftover state.
  for (const Case& k : cases) {
    k.set();
    EXPECT_FALSE(drivingInputAllowed(*c, c->RcPanel)) << k.what;
    k.undo();
    EXPECT_TRUE(drivingInputAllowed(*c, c->RcPanel)) << "after " << k.what;
  }
}

TEST_F(DrivingInputRule, ADrawerFlagLeftFromTheLastSceneDoesNotHoldTheCar) {
  // The flag is static and open() does not reset it, so it has to be set after SetUp, which does.
  MAPlayUI::tfunction = true;  // the drawer was open when the last run ended
  open();
  c->ModleSelctionBtn();
  countDown->timeLeft = 0;
  EXPECT_TRUE(drivingInputAllowed(*c, c->RcPanel)) << "this scene's drawer is closed";
}

TEST_F(DrivingInputRule, ACountdownEndedEarlyHoldsNothing) {
  open();
  c->ModleSelctionBtn();
  frames(1);
  EXPECT_FALSE(drivingInputAllowed(*c, c->RcPanel));
  // The count has had a single 0.02 s frame and is still close to 3, so the change to true comes
  // from this call and not from time running out.
  countDown->Timer();  // a script or a level that skips the count
  EXPECT_TRUE(drivingInputAllowed(*c, c->RcPanel));
}

TEST_F(DrivingInputRule, WithNoControllerInTheSceneTheDriverAlwaysMay) {
  EXPECT_EQ(MAPlayUI::inst, nullptr);
  EXPECT_TRUE(drivingInputAllowed(nullptr));
}
