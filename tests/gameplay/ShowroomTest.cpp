// Showroom: ownership, purchases at the label and price pairs, browsing with wrap-around and overlapping
// presses, and confirming a vehicle.
#include "gameplay/ShowroomSelectKey.h"
#include "tests/gameplay/GameplayFixture.h"

using Showroom = GameplayFixture;

// The list holds vehicles 0 to 26. The values cover one inside it, the last one, the first one
// past it, one far outside and a negative one; the last three must show vehicle 0.
TEST_F(Showroom, StoredVehicleIsShownAndOneOutsideTheListFallsBackToVehicleZero) {
  for (int stored : {5, 26, 27, 99, -3}) {
    engine.store().setInt("MNum", stored);
    open();
    const int expected = stored >= 0 && stored <= 26 ? stored : 0;
    EXPECT_EQ(c->modleNum(), expected) << stored;
    // Counting the active models catches a fallback that shows vehicle 0 without hiding another.
    EXPECT_EQ(shownVehicles(), 1) << stored;
    EXPECT_TRUE(c->CarModle[std::size_t(expected)]->activeSelf()) << stored;
  }
}

TEST_F(Showroom, PurchasesChargeThePriceWhateverTheLabelSays) {
  struct Case {
    int vehicle;
    int cash;
    const char* label;
    bool bought;
    int cashAfter;
  };
  // The price follows from the cash before and after: vehicle 3 costs 2600 - 100 = 2500 under a
  // label of 3000, and vehicle 7 costs 4500 under a label of 1500. The refused row for vehicle 7
  // must come before the bought one, because ownership stays in the store between passes and the
  // refused row expects the flag to be 0.
  const Case cases[] = {
      {1, 1500, " 1500", true, 0},       // equal cash suffices
      {3, 2600, " 3000", true, 100},     // shows more than it costs
      {7, 1500, " 1500", false, 1500},   // shows less than it costs
      {7, 4500, " 1500", true, 0},
      {10, 7000, " 7000", false, 7000},  // the label says 7000, the price is 15000
      {14, 15000, " 14500", true, 0},
      {15, 15000, "15000", true, 0},     // the top tier's label has no leading space
      {26, 14999, "15000", false, 14999},
  };
  for (const Case& k : cases) {
    engine.store().setInt("cashin", k.cash);
    engine.store().setInt("MNum", k.vehicle);
    open();
    // CarCheck brings the price label, the buy button and the lock in line with the vehicle on
    // show, so it runs before they are read.
    c->CarCheck();
    EXPECT_EQ(c->CashRequired->text, k.label) << "vehicle " << k.vehicle;
    EXPECT_TRUE(c->buybtn->activeSelf());
    EXPECT_TRUE(c->LockImage->activeSelf());
    c->buyCars();
    EXPECT_EQ(engine.store().getInt("cashin"), k.cashAfter) << "vehicle " << k.vehicle;
    EXPECT_EQ(engine.store().getInt("car" + std::to_string(k.vehicle)), k.bought ? 1 : 0);
    EXPECT_EQ(c->PurchasedText->activeSelf(), k.bought);
    EXPECT_EQ(c->LowCashText->activeSelf(), !k.bought);
    EXPECT_EQ(c->Selectbtn->activeSelf(), k.bought);
    // Unlike the reward, a purchase rewrites the cash label at once, and a refusal leaves it as it
    // was.
    EXPECT_EQ(c->cash->text, k.bought ? " " + std::to_string(k.cashAfter) : " " + std::to_string(k.cash));
    // Three seconds are about 150 frames of 0.02 s, so 149 frames fall just inside the limit and
    // two more pass it.
    frames(149);  // the notice stays three seconds
    EXPECT_TRUE(c->PurchasedText->activeSelf() || c->LowCashText->activeSelf());
    frames(2);
    EXPECT_FALSE(c->PurchasedText->activeSelf() || c->LowCashText->activeSelf());
  }
}

// Vehicle 0 counts as owned without any "car0" entry being written here.
TEST_F(Showroom, FreeVehicleIsOwnedAndBuyingItChangesNothing) {
  engine.store().setInt("cashin", 800);
  open();
  c->CarCheck();
  EXPECT_TRUE(c->Selectbtn->activeSelf());
  EXPECT_FALSE(c->buybtn->activeSelf());
  c->buyCars();
  EXPECT_EQ(engine.store().getInt("cashin"), 800);
  // The press is still answered, with the low-cash notice, and takes no money.
  EXPECT_TRUE(c->LowCashText->activeSelf());
}

TEST_F(Showroom, BrowsingStepsOneAtATimeAndWrapsAtBothEnds) {
  engine.store().setInt("MNum", 26);
  open();
  c->NextModleBtn();  // the last vehicle wraps at once
  EXPECT_EQ(c->modleNum(), 0);
  EXPECT_EQ(shownVehicles(), 1);
  c->PreviousModleBtn();
  EXPECT_EQ(c->modleNum(), 26);
  EXPECT_TRUE(c->CarModle[26]->activeSelf());
  EXPECT_EQ(shownVehicles(), 1);
  // A step inside the list needs a frame before the number changes, while the wraps above are
  // checked without one.
  c->PreviousModleBtn();
  frames(1);
  EXPECT_EQ(c->modleNum(), 25);
  EXPECT_EQ(shownVehicles(), 1);
  EXPECT_EQ(c->CashRequired->text, "15000");
}

TEST_F(Showroom, OverlappingPressesNeverLeaveTheList) {
  engine.store().setInt("MNum", 25);
  open();
  // Several presses while one step still waits for its frame: only the first counts.
  for (int i = 0; i < 4; ++i) c->NextModleBtn();
  frames(2);
  EXPECT_EQ(c->modleNum(), 26);
  EXPECT_EQ(shownVehicles(), 1);
  c->NextModleBtn();
  EXPECT_EQ(c->modleNum(), 0);

  // The pending step forward wins and the press back is dropped, so vehicle 0 becomes 1 and does
  // not return to 0.
  c->NextModleBtn();
  c->PreviousModleBtn();
  frames(1);
  EXPECT_EQ(c->modleNum(), 1);
  // From vehicle 1 the first press leads to 0. A second one that counted would wrap round to 26.
  for (int i = 0; i < 3; ++i) c->PreviousModleBtn();
  frames(2);
  EXPECT_EQ(c->modleNum(), 0);
  EXPECT_EQ(shownVehicles(), 1);
  EXPECT_TRUE(c->CarModle[0]->activeSelf());
}

TEST_F(Showroom, ConfirmingStoresTheVehicleSwitchesViewsAndStartsTheCountdown) {
  engine.store().setInt("MNum", 4);
  engine.store().setInt("car4", 1);
  open();
  c->ModleSelctionBtn();
  EXPECT_EQ(engine.store().getInt("MNum"), 4);
  EXPECT_FALSE(c->CarSelectionPanel->activeSelf());
  EXPECT_TRUE(c->RcPanel->activeSelf());
  EXPECT_TRUE(c->drivecam->activeSelf());
  EXPECT_FALSE(c->carscam->activeSelf());
  // Confirming enables the countdown at once, but its panel is checked only after a frame, when
  // the countdown has had its first turn.
  EXPECT_TRUE(countDown->enabled());
  frames(1);
  EXPECT_TRUE(countDown->StartingPanel->activeSelf());
}

TEST_F(Showroom, EnterAndThePadsSouthButtonPressSelectOnlyWhileItIsShown) {
  struct Case {
    bool pad;
    bool selectShown;
  };
  for (const Case k : {Case{false, true}, Case{true, true}, Case{false, false}, Case{true, false}}) {
    open();
    c->object().add<ShowroomSelectKey>()->controller = c;
    // This is set after open(), because the free vehicle shown at the start would otherwise decide
    // whether the button is up.
    c->Selectbtn->setActive(k.selectShown);
    if (k.pad) engine.input().setPadButton(eng::PadButton::South, true);
    else engine.input().setKey(eng::Key::Return, true);
    frames(1);
    // Input belongs to the engine and not to the scene, so a key left down here would carry over
    // into the next case. Releasing both saves asking which one was pressed.
    engine.input().setPadButton(eng::PadButton::South, false);
    engine.input().setKey(eng::Key::Return, false);
    EXPECT_EQ(c->CarSelectionPanel->activeSelf(), !k.selectShown) << k.pad;
    EXPECT_EQ(countDown->enabled(), k.selectShown) << k.pad;
  }
}
