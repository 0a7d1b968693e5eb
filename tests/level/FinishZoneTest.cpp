// The finish zone: entry reward, level advance and unlock, the parking-bar reset and the score card.
#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "level/LGParkingbarScrip.h"
#include "level/RoutineOnPlayerEntry.h"
#include "tests/level/LevelTestKit.h"
#include "packages/cars/CarController.h"

namespace {
// Each test builds one finish trigger whose LGParkingbarScrip points at stand-alone panels,
// sliders and texts, so a result can be read straight from the object it should have changed. The
// usual order is store values, build(), start(), then playerEnters() and gameSeconds() to let the
// waits run out. Cash, level and unlock counters are read back from the store.
// CarController::mydrift is static and a player entry sets it, which is why many tests clear it at
// the end.
struct FinishZone : LevelKit {
  LGParkingbarScrip* finish = nullptr;
  eng::Collider* trigger = nullptr;

  eng::Slider* slider(const char* name, float max) {
    auto* s = make(name)->add<eng::Slider>();
    s->setRange(0, max);
    return s;
  }
  void build() {
    trigger = zone("Finish");
    finish = trigger->object().add<LGParkingbarScrip>();
    finish->ParkingBar = make("ParkingBar");
    finish->CompletePanel = make("CompletePanel", false);
    finish->rcpanel = make("rcpanel");
    finish->PointsPanel = make("PointsPanel", false);
    finish->drivecam = make("drivecam");
    finish->finalCam = make("finalCam", false);
    finish->shashka = make("shashka", false);
    finish->winsound = make("winsound", false);
    finish->PBar = slider("PBar", 1);
    finish->TimeSlider = slider("TimeSlider", 100);
    finish->StuntsSlider = slider("StuntsSlider", 150);
    finish->BonusSlider = slider("BonusSlider", 50);
    finish->TTimeText = make("TTimeText")->add<eng::Text>();
    finish->SStuntsText = make("SStuntsText")->add<eng::Text>();
    finish->BBonusText = make("BBonusText")->add<eng::Text>();
    finish->cashEarned = make("cashEarned")->add<eng::Text>();
  }
  /// A "Player" collider entering, as the physics world delivers it to the zone's object.
  void playerEnters() {
    eng::Rigidbody* car = vehicle();
    scene->sendTriggerEnter(trigger->object(), hullOf(car));
  }
  int cash() { return store().getInt("cashin"); }
};
}  // namespace

TEST_F(FinishZone, EntryPaysByLevelNumber) {
  struct Case {
    int level, paid;
  };
  // The cases sit on both sides of each step: 4 pays 300, 5 and 8 pay 500, 9 and 20 pay 1000. Zero
  // and negative levels fall into the lowest tier.
  for (const Case c : {Case{4, 300}, {5, 500}, {8, 500}, {9, 1000}, {20, 1000}, {0, 300}, {-1, 300}}) {
    // gtest has already run SetUp once before the body; running it again gives every case its own
    // scene, since build() would otherwise add a second finish zone to the same one.
    SetUp();
    store().setInt("level_number", c.level);
    store().setInt("cashin", 1000);
    build();
    start();
    playerEnters();
    EXPECT_EQ(cash(), 1000 + c.paid) << "level_number " << c.level;
    // The static function is held to the same table as the cash that was really paid, so the two
    // cannot drift apart.
    EXPECT_EQ(LGParkingbarScrip::entryReward(c.level), c.paid) << "level_number " << c.level;
  }
}

TEST_F(FinishZone, EntryStopsTheCarAndCutsToTheFinishCamera) {
  // Cleared first so that the later check proves the entry set it, not an earlier test.
  cars::CarController::mydrift = false;
  build();
  start();
  playerEnters();
  EXPECT_TRUE(cars::CarController::mydrift);
  EXPECT_FALSE(finish->drivecam->activeSelf());
  EXPECT_TRUE(finish->finalCam->activeSelf());
  EXPECT_TRUE(finish->shashka->activeSelf());
  EXPECT_TRUE(finish->winsound->activeSelf());
  EXPECT_FALSE(finish->rcpanel->activeSelf());
  cars::CarController::mydrift = false;
}

// No trigger event is sent by hand here: the overlap has to be found by the physics step itself.
TEST_F(FinishZone, ACarSetDownOnTheEndPointIsInsideTheZoneOnRealPhysics) {
  // The zone as the scene lays it: 14 × 6 × 12 m standing on the end point.
  eng::Object* endpoint = make("Endpoint");
  endpoint->transform().setPosition({100, -20, 40});
  endpoint->transform().setEulerAngles({0, 90, 0});
  build();
  trigger->object().setParent(endpoint, false);
  // Half the 6 m height, so the box spans y -20 to -14 in the world and the car at -19.4 lies
  // inside it.
  trigger->object().transform().setLocalPosition({0, 3, 0});
  static_cast<eng::BoxCollider*>(trigger)->setSize({14, 6, 12});
  vehicle({100, -19.4f, 40});
  store().setInt("cashin", 0);
  start();
  frames(2);
  // Exactly one reward of the lowest tier: the overlap over two frames counts as a single entry.
  EXPECT_EQ(cash(), 300);
  cars::CarController::mydrift = false;
}

TEST_F(FinishZone, OtherTagsChangeNothingButAnyExitResetsTheParkingBar) {
  build();
  start();
  // A value other than zero, so that the reset on exit can be seen.
  finish->PBar->setValue(0.7f);
  eng::Rigidbody* other = vehicle({0, 0, -50}, "Untagged");
  scene->sendTriggerEnter(trigger->object(), hullOf(other));
  EXPECT_EQ(cash(), 0);
  EXPECT_TRUE(finish->finalCam->activeSelf() == false);
  EXPECT_TRUE(finish->ParkingBar->activeSelf()) << "an entry does not touch the bar";
  scene->sendTriggerExit(trigger->object(), hullOf(other));
  EXPECT_FLOAT_EQ(finish->PBar->value(), 0);
  EXPECT_FALSE(finish->ParkingBar->activeSelf());
  // Longer than the 7 s completion wait, so a completion started by the untagged body would have
  // shown its panel by now.
  gameSeconds(8);
  EXPECT_FALSE(finish->CompletePanel->activeSelf());
}

TEST_F(FinishZone, CompletePanelAfterSevenGameSecondsAdvancesOncePerSceneLoad) {
  store().setInt("mode", 1);
  store().setInt("level_number", 6);
  // Mode 1 keeps its unlock counter under "compare2"; modes 0 and 2 use "compare" and "compare3".
  store().setInt("compare2", 6);
  build();
  start();
  playerEnters();
  gameSeconds(6.9);
  EXPECT_FALSE(finish->CompletePanel->activeSelf());
  playerEnters();  // a second entry pays again and starts a second completion
  // Level 6 pays 500 for each entry, and the level has not advanced yet, so both entries pay at
  // the same tier.
  EXPECT_EQ(cash(), 1000);
  gameSeconds(0.2);
  EXPECT_TRUE(finish->CompletePanel->activeSelf());
  EXPECT_EQ(store().getInt("level_number"), 7);
  EXPECT_EQ(store().getInt("compare2"), 7);
  EXPECT_FLOAT_EQ(engine.listenerVolume(), 0);
  // The second entry came at 6.9 s, so its completion falls at 13.9 s; this runs to 14.1 s.
  gameSeconds(7);
  EXPECT_EQ(store().getInt("level_number"), 7) << "the second completion only switches the panels";
  cars::CarController::mydrift = false;
}

TEST_F(FinishZone, UnlockCounterIsRaisedOnlyUpwardsAndOnlyForItsMode) {
  struct Case {
    int mode, level, before;
    const char* counter;
    int after;
  };
  // Finishing level n offers n + 1 to the counter. Level 3 offers 4, which leaves a 10 alone but
  // lifts a 2; level 0 offers 1, which equals the stored 1 and changes nothing.
  for (const Case c : {Case{0, 3, 10, "compare", 10}, {0, 3, 2, "compare", 4}, {2, 1, 0, "compare3", 2}, {1, 0, 1, "compare2", 1}}) {
    SetUp();
    store().setInt("mode", c.mode);
    store().setInt("level_number", c.level);
    store().setInt(c.counter, c.before);
    build();
    start();
    playerEnters();
    gameSeconds(7.1);
    EXPECT_EQ(store().getInt("level_number"), c.level + 1) << "mode " << c.mode;
    EXPECT_EQ(store().getInt(c.counter), c.after) << "mode " << c.mode << " counter was " << c.before;
  }
  cars::CarController::mydrift = false;
}

TEST_F(FinishZone, UnknownModeAdvancesTheLevelButNoCounter) {
  store().setInt("mode", 5);
  build();
  start();
  playerEnters();
  gameSeconds(7.1);
  EXPECT_EQ(store().getInt("level_number"), 1) << "a store with no level number completes level 0";
  for (const char* k : {"compare", "compare2", "compare3"}) EXPECT_EQ(store().getInt(k), 0) << k;
  cars::CarController::mydrift = false;
}

TEST_F(FinishZone, TargetsAreDrawnInTheirRangesAtStart) {
  build();
  // An impossible value set before start() shows that the start draws over it. Tests that need
  // fixed targets must therefore assign them after start().
  finish->Timer = 999;
  start();
  EXPECT_GE(finish->Timer, 20);
  EXPECT_LE(finish->Timer, 100);
  EXPECT_GE(finish->stunter, 30);
  EXPECT_LE(finish->stunter, 149);
  EXPECT_GE(finish->bonuser, 10);
  EXPECT_LE(finish->bonuser, 49);
}

TEST_F(FinishZone, ScoreCountPaysEachPhaseAndShowsTheTotal) {
  build();
  start();
  finish->Timer = 20;
  finish->stunter = 30;
  finish->bonuser = 10;
  // Started by name without any player entry, so all the cash below comes from the count alone. A
  // failed start would make the waits meaningless, hence the assert.
  ASSERT_TRUE(finish->startRoutine("Ddelay"));
  // 7.9 s and then 0.2 s more bracket the routine's 8 s wait before the card opens.
  gameSeconds(7.9);
  EXPECT_FALSE(finish->PointsPanel->activeSelf());
  gameSeconds(0.2);
  EXPECT_TRUE(finish->PointsPanel->activeSelf());
  // 40 a second from 0 reaches 20 in half a second, in steps of 0.8: the phase pays what it reached.
  gameSeconds(0.6);
  EXPECT_EQ(cash(), 20);
  EXPECT_EQ(finish->TTimeText->text, "+20");
  gameSeconds(2);
  EXPECT_EQ(finish->SStuntsText->text, "+30");
  EXPECT_EQ(finish->BBonusText->text, "+10");
  EXPECT_EQ(cash(), 60);
  // The card adds the 300 entry reward to the 60 counted, although no entry happened here and the
  // store holds only 60.
  EXPECT_EQ(finish->cashEarned->text, " 360");
  // The bonus end starts a completion 7 s later, which closes the card.
  gameSeconds(7);
  EXPECT_FALSE(finish->PointsPanel->activeSelf());
  EXPECT_TRUE(finish->CompletePanel->activeSelf());
}

TEST_F(FinishZone, APhaseWhoseSliderStandsAtItsTargetEndsAtOnceWithTheAmountLeftBefore) {
  build();
  start();
  finish->Timer = 20;
  finish->stunter = 30;
  finish->bonuser = 10;
  finish->TimeSlider->setValue(100);  // already past the target: pays the 0 left from before
  finish->StuntsSlider->setValue(0);
  ASSERT_TRUE(finish->startRoutine("Ddelay"));
  gameSeconds(8.1);
  EXPECT_EQ(cash(), 0);
  EXPECT_EQ(finish->TTimeText->text, "") << "the time phase never advanced";
  gameSeconds(2);
  // Only the stunts and bonus phases pay, 30 + 10; the card then shows these 40 plus the 300
  // reward.
  EXPECT_EQ(cash(), 40);
  EXPECT_EQ(finish->cashEarned->text, " 340");
}

TEST_F(FinishZone, TheScoreCardStartsOnTheFirstPlayerEntryOnly) {
  build();
  // The opener sits on the trigger's own object, so the same entry reaches both it and the finish
  // script.
  auto* opener = trigger->object().add<RoutineOnPlayerEntry>();
  opener->target = finish;
  opener->routine = "Ddelay";
  start();
  finish->Timer = 20;
  finish->stunter = 30;
  finish->bonuser = 10;
  playerEnters();
  gameSeconds(1);
  playerEnters();
  // The first count opens at 8 s and a second one would open at 9 s; running to 13 s leaves time
  // for it to show up in the cash.
  gameSeconds(12);
  // Two entries (300 each) and one count (20 + 30 + 10): a second count would pay its last amount again.
  EXPECT_EQ(cash(), 660);
  cars::CarController::mydrift = false;
}

TEST_F(FinishZone, WaitsAreGameTime) {
  build();
  start();
  playerEnters();
  engine.time().setTimeScale(0.5f);
  // 7 / 0.5 / 0.02 is 700 frames. Stopping at 690 gives 6.9 game seconds, and the 20 frames that
  // follow bring it to 7.1.
  frames(int(7.0f / 0.5f / kDt) - 10);
  EXPECT_FALSE(finish->CompletePanel->activeSelf()) << "at half speed, 7 game seconds take 14 real ones";
  frames(20);
  EXPECT_TRUE(finish->CompletePanel->activeSelf());
  cars::CarController::mydrift = false;
}
