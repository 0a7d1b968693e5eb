// Kill zones, spikes, Death-mode obstacles and the off-course watch.
#include "engine/anim/LoopingAnimation.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Image.h"
#include "gameplay/MAPlayUI.h"
#include "level/DeathModeScript.h"
#include "level/GCFailScript.h"
#include "level/LGParkingbarScrip.h"
#include "level/OffCourseWatch.h"
#include "level/Pplayer.h"
#include "packages/cars/CarCamera.h"
#include "packages/cars/CarController.h"
#include "tests/level/LevelTestKit.h"

namespace {
// The tests here cover the ways a run can fail, and the cases where it must not. The kill zone,
// the spikes and the off-course watch share one set of fail objects, so a test can check the text,
// the panel, the controls and the camera whichever path fired. Trigger events are mostly sent by
// hand to the object that carries the script: the zone for GCFailScript, the car for Pplayer.
// DeathMode and OffCourse extend the fixture and call start() in their own SetUp, while plain
// Hazards tests call it after placing their objects.
struct Hazards : LevelKit {
  eng::Object* FailPanel = nullptr;
  eng::Object* FailText = nullptr;
  eng::Object* rcpanel = nullptr;
  eng::Object* drivecam = nullptr;

  void SetUp() override {
    LevelKit::SetUp();
    FailPanel = make("FailPanel", false);
    FailText = make("FailText", false);
    rcpanel = make("rcpanel");
    drivecam = make("drivecam");
    drivecam->add<cars::CarCamera>();
  }
  // The zone itself is untagged: what makes it deadly is the script on it, and the tag that
  // matters is that of the body entering.
  GCFailScript* killZone() {
    auto* z = zone("Untagged")->object().add<GCFailScript>();
    z->FailPanel = FailPanel;
    z->FailText = FailText;
    z->rcpanel = rcpanel;
    z->drivecam = drivecam;
    return z;
  }
  // Works the other way round from killZone(): the script rides on the car and looks at the tag of
  // the trigger it meets.
  Pplayer* spikeable(eng::Rigidbody* car) {
    auto* p = car->object().add<Pplayer>();
    p->FailPanel = FailPanel;
    p->FailText = FailText;
    p->rcpanel = rcpanel;
    p->blastobj = make("blastobj", false);
    return p;
  }
  // A kill disables the camera component but not its object, so the component's own flag has to be
  // read.
  bool following() { return drivecam->get<cars::CarCamera>()->enabled(); }
};
}  // namespace

TEST_F(Hazards, KillZoneFailsFiveGameSecondsAfterAPlayerEnters) {
  GCFailScript* z = killZone();
  eng::Rigidbody* car = vehicle();
  start();
  scene->sendTriggerEnter(z->object(), hullOf(car));
  EXPECT_FALSE(rcpanel->activeSelf());
  EXPECT_TRUE(FailText->activeSelf());
  EXPECT_FALSE(following()) << "the camera stays where it is";
  EXPECT_FLOAT_EQ(engine.listenerVolume(), 0);
  // 4.95 s and then 0.1 s bracket the 5 s wait.
  gameSeconds(4.95);
  EXPECT_FALSE(FailPanel->activeSelf());
  // Remembering the log length limits the later search to lines written after this point, so an
  // older message cannot satisfy it.
  std::size_t mark = eng::Log::instance().history().size();
  gameSeconds(0.1);
  EXPECT_TRUE(FailPanel->activeSelf());
  EXPECT_TRUE(eng::Log::instance().findSince(mark, "level fails"));
}

TEST_F(Hazards, KillZoneWaitStretchesInSlowMotion) {
  GCFailScript* z = killZone();
  eng::Rigidbody* car = vehicle();
  start();
  engine.time().setTimeScale(0.3f);
  scene->sendTriggerEnter(z->object(), hullOf(car));
  // 16 real seconds at 0.3 are 4.8 game seconds; one more real second makes 5.1.
  frames(int(16.0f / kDt));
  EXPECT_FALSE(FailPanel->activeSelf()) << "5 game seconds at 0.3 are about 16.7 real ones";
  frames(int(1.0f / kDt));
  EXPECT_TRUE(FailPanel->activeSelf());
}

TEST_F(Hazards, OtherTagsPassThroughAKillZone) {
  GCFailScript* z = killZone();
  eng::Rigidbody* rock = vehicle({0, 0, -50}, "Untagged");
  start();
  scene->sendTriggerEnter(z->object(), hullOf(rock));
  // Past the 5 s wait, so a fail that had been started would have opened the panel.
  gameSeconds(6);
  EXPECT_TRUE(rcpanel->activeSelf());
  EXPECT_FALSE(FailText->activeSelf());
  EXPECT_FALSE(FailPanel->activeSelf());
  EXPECT_TRUE(following());
  EXPECT_FLOAT_EQ(engine.listenerVolume(), 1);
}

TEST_F(Hazards, AKillZoneCountsABodyTaggedPlayerBelowAnUntaggedRoot) {
  // The bike: "rigid_bike" carries the tag and the body, under an untagged entry object.
  GCFailScript* z = killZone();
  eng::Object* entry = make("CarModle[12]");
  eng::Rigidbody* bike = vehicle();
  // With the body below an untagged root, a tag check on the topmost object alone would miss the
  // bike.
  bike->object().setParent(entry);
  start();
  scene->sendTriggerEnter(z->object(), hullOf(bike));
  EXPECT_TRUE(FailText->activeSelf());
}

TEST_F(Hazards, SpikesThrowTheCarStopOneStripAndFreezeTheGame) {
  // Placed 50 m above the strips so that the only spike contact is the event sent below.
  eng::Rigidbody* car = vehicle({0, 50, 0});
  Pplayer* p = spikeable(car);
  // Two strips under one animated holder, and a third elsewhere.
  eng::Object* holder = make("SpikeHolder");
  // The animation is on the parent, not on the strip, so the script has to search upwards from the
  // trigger it was given.
  auto* motion = holder->add<eng::LoopingAnimation>();
  motion->definition.keys = {{0, {0, 0, 0}}, {1, {0, 1, 0}}};
  eng::Collider* hit = zone("Sspikes", {0, 0, 0}, holder);
  zone("Sspikes", {0, 0, 10}, holder);
  start();
  std::size_t mark = eng::Log::instance().history().size();
  scene->sendTriggerEnter(car->object(), *hit);
  EXPECT_TRUE(p->blastobj->activeSelf());
  EXPECT_FALSE(motion->enabled()) << "the nearest animation above the strip stops";
  EXPECT_FALSE(hit->object().activeSelf()) << "the first active strip is the one hit here";
  EXPECT_EQ(scene->findAllWithTag("Sspikes").size(), 1u) << "only one strip disappears";
  EXPECT_FALSE(rcpanel->activeSelf());
  EXPECT_TRUE(FailText->activeSelf());
  EXPECT_FLOAT_EQ(engine.listenerVolume(), 0);
  // A single step, so the throw acts once and the speeds can be worked out exactly.
  frames(1);
  // (0, 10000, −1000000) N over one 0.02 s step on 1000 kg.
  EXPECT_NEAR(car->velocity().z, -20, 0.01);
  // 10000 N on 1000 kg is 10 m/s², or 0.2 m/s after 0.02 s. Gravity would take off 0.196 in the
  // same step, so this value also shows that it is not acting on the car.
  EXPECT_NEAR(car->velocity().y, 0.2, 0.01);
  gameSeconds(4.9);
  EXPECT_FALSE(FailPanel->activeSelf());
  gameSeconds(0.2);
  EXPECT_TRUE(FailPanel->activeSelf());
  EXPECT_TRUE(eng::Log::instance().findSince(mark, " level fail"));
  // At this scale a 0.02 s frame moves the game on by only 0.00002 s.
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.001f);
}

TEST_F(Hazards, OtherTriggersDoNothingToTheCar) {
  eng::Rigidbody* car = vehicle({0, 50, 0});
  Pplayer* p = spikeable(car);
  eng::Collider* flag = zone("Flag");
  start();
  scene->sendTriggerEnter(car->object(), *flag);
  frames(1);
  EXPECT_FALSE(p->blastobj->activeSelf());
  // Zero speed rules out the throw.
  EXPECT_NEAR(glm::length(car->velocity()), 0, 1e-4);
  EXPECT_TRUE(flag->object().activeSelf());
}

TEST_F(Hazards, AFinishedRunNoLongerFails) {
  GCFailScript* z = killZone();
  eng::Rigidbody* car = vehicle({0, 50, 0});
  spikeable(car);
  eng::Collider* spikes = zone("Sspikes", {0, 0, 20});
  eng::Collider* finish = zone("Finish", {0, 0, 40});
  // None of the script's panels, sliders or texts are assigned, so this entry also exercises it
  // with every one of them unset.
  auto* parking = finish->object().add<LGParkingbarScrip>();
  start();
  scene->sendTriggerEnter(finish->object(), hullOf(car));
  // The rest only means something if the finish has registered first, so the test stops here if it
  // has not.
  ASSERT_TRUE(parking->reached());
  // Overshooting the finish into a kill zone or spikes leaves the finished run alone.
  scene->sendTriggerEnter(z->object(), hullOf(car));
  scene->sendTriggerEnter(car->object(), *spikes);
  frames(1);
  EXPECT_FALSE(FailText->activeSelf());
  EXPECT_TRUE(spikes->object().activeSelf());
  EXPECT_NEAR(glm::length(car->velocity()), 0, 1e-4);
  // Longer than the 5 s fail wait, yet short of the 7 s completion.
  gameSeconds(6);
  EXPECT_FALSE(FailPanel->activeSelf());
  cars::CarController::mydrift = false;
}

namespace {
// The obstacle script works through the MAPlayUI::inst singleton, whose ForDeathMode object
// carries the fill bar. The controller gets a fail panel of its own, separate from the one the
// kill zone opens, so failed() cannot be satisfied by the wrong path. The scene is already running
// when a test body begins.
struct DeathMode : Hazards {
  eng::Image* bar = nullptr;
  DeathModeScript* obstacle = nullptr;
  eng::Rigidbody* car = nullptr;
  void SetUp() override {
    Hazards::SetUp();
    auto* c = make("MAPlayUI")->add<MAPlayUI>();
    c->FailPanel = make("ControllerFailPanel", false);
    c->ForDeathMode = make("ForDeathMode");
    bar = c->ForDeathMode->add<eng::Image>();
    obstacle = make("Obstacle")->add<DeathModeScript>();
    car = vehicle();
    start();
  }
  // Builds the collision by hand and delivers it to the obstacle, with the car as the other party.
  // The tag stays on the car afterwards.
  void hit(const char* tag = "Player") {
    car->object().setTag(tag);
    eng::Collision c;
    c.gameObject = &car->object();
    c.rigidbody = car;
    scene->sendCollisionEnter(obstacle->object(), c);
  }
  // Needs a live controller: it reads through inst, which is null once the controller has been
  // destroyed.
  bool failed() { return MAPlayUI::inst->FailPanel->activeSelf(); }
};
}  // namespace

TEST_F(DeathMode, FourHitsFromAFullBarFailAtOnce) {
  // Each hit takes a quarter off the bar, so the fourth brings 0.25 to 0. The 1.1 s between hits
  // keeps them from being taken as one crash.
  for (float left : {0.75f, 0.5f, 0.25f}) {
    hit();
    gameSeconds(1.1);
    EXPECT_FLOAT_EQ(bar->fillAmount(), left);
    EXPECT_FALSE(failed());
  }
  hit();
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
  EXPECT_TRUE(failed()) << "no wait";
  EXPECT_TRUE(rcpanel->activeSelf()) << "the Death-mode hit leaves the controls and the sound alone";
  EXPECT_FLOAT_EQ(engine.listenerVolume(), 1);
}

TEST_F(DeathMode, ABounceBackOnToTheSameObstacleIsTheSameCrash) {
  hit();
  gameSeconds(0.3);
  hit();  // the car bounced off and touched again
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.75f);
  // The third touch comes 1.1 s after the counted hit but only 0.8 s after the ignored one, so
  // with a one-second gap an ignored touch must not restart the wait.
  gameSeconds(0.8);
  hit();
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f) << "a second apart, hits count again";
}

TEST_F(DeathMode, ABarAtATenthEmptiesOnTheFirstHit) {
  bar->setFillAmount(0.1f);
  hit();
  // A quarter off 0.1 would be -0.15; the bar reads 0 instead.
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0);
  EXPECT_TRUE(failed());
}

TEST_F(DeathMode, HitsAfterTheFinishDoNotDrainTheBar) {
  eng::Collider* finish = zone("Finish", {0, 0, 40});
  finish->object().add<LGParkingbarScrip>();
  // The finish must be entered before the hit, since it is the reached finish that makes the
  // obstacle leave the bar alone.
  scene->sendTriggerEnter(finish->object(), hullOf(car));
  hit();
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
  cars::CarController::mydrift = false;
}

TEST_F(DeathMode, OtherTagsDoNotDrainTheBar) {
  hit("Untagged");
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
}

TEST_F(DeathMode, AHitWithNoControllerIsHarmless) {
  MAPlayUI::inst->object().setActive(false);
  scene->destroy(&MAPlayUI::inst->object());
  // Gives the destruction a frame to take effect; the assert then confirms that inst was cleared.
  frames(1);
  ASSERT_EQ(MAPlayUI::inst, nullptr);
  hit();
  // The bar is on a separate object, so it outlives the controller and can still be read.
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
}

namespace {
// The watch rides on the car and fails the run through a GCFailScript that has no trigger of its
// own. The floor is the height of boundery, y = -100, and the course runs from the car's start at
// the origin to Endpoint at z = 500. While any object in quietWhile is active, the run counts as
// ended and the watch does nothing.
struct OffCourse : Hazards {
  GCFailScript* failZone = nullptr;
  eng::Object* boundery = nullptr;
  eng::Object* Endpoint = nullptr;
  eng::Object* finalCam = nullptr;
  eng::Rigidbody* car = nullptr;
  OffCourseWatch* watch = nullptr;
  void SetUp() override {
    Hazards::SetUp();
    failZone = make("OffCourse")->add<GCFailScript>();
    failZone->FailPanel = FailPanel;
    failZone->FailText = FailText;
    failZone->rcpanel = rcpanel;
    failZone->drivecam = drivecam;
    boundery = make("boundery");
    boundery->transform().setPosition({0, -100, 0});
    Endpoint = make("Endpoint");
    Endpoint->transform().setPosition({0, 0, 500});
    finalCam = make("finalCam", false);
    car = vehicle({0, 0, 0});
    watch = car->object().add<OffCourseWatch>();
    watch->failZone = failZone;
    watch->boundery = boundery;
    watch->Endpoint = Endpoint;
    watch->quietWhile = {FailText, FailPanel, finalCam};
    start();
  }
  // Sets both the body and the transform, so that they agree at once whichever of them is read
  // next.
  void lieOver(float roll) {
    car->setRotation(eng::quatFromEuler({0, 0, roll}));
    car->object().transform().setRotation(eng::quatFromEuler({0, 0, roll}));
  }
};
}  // namespace

TEST_F(OffCourse, ACarLyingOnItsRoofForThreeSecondsFailsThroughTheKillZonePath) {
  lieOver(180);
  gameSeconds(2.9);
  EXPECT_FALSE(FailText->activeSelf());
  // Takes the total to 3.1 s, just past the 3 s limit.
  gameSeconds(0.2);
  EXPECT_TRUE(FailText->activeSelf());
  EXPECT_FALSE(rcpanel->activeSelf());
  EXPECT_FALSE(drivecam->get<cars::CarCamera>()->enabled());
  // The kill zone's own 5 s wait starts when the watch fires, so the panel is due at about 8 s and
  // this runs to 8.1.
  gameSeconds(5);
  EXPECT_TRUE(FailPanel->activeSelf());
}

TEST_F(OffCourse, TippingBackOnToTheWheelsStartsTheCountAgain) {
  // A roll of 100 degrees already counts as lying over; the car need not be flat on its roof.
  lieOver(100);
  gameSeconds(2);
  lieOver(0);
  frames(2);
  lieOver(100);
  // 4 s lying in all, but no unbroken stretch reaches 3 s.
  gameSeconds(2);
  EXPECT_FALSE(FailText->activeSelf());
  EXPECT_FALSE(watch->fired());
}

TEST_F(OffCourse, ACarRollingOverAtSpeedIsNotStuck) {
  lieOver(180);
  car->setVelocity({0, 0, 20});
  gameSeconds(1);
  // The speed is set again in case it has dropped during the first second; in total the car spends
  // 3.5 s upside down, more than the limit.
  car->setVelocity({0, 0, 20});
  gameSeconds(2.5);
  EXPECT_FALSE(FailText->activeSelf());
}

TEST_F(OffCourse, DroppingBelowTheBoundOrFarFromTheCourseFailsAtOnce) {
  struct Case {
    eng::Vec3 at;
    bool fails;
  };
  // The limits are the floor at -100 and 1500 m from the course. At z 1990 the car is 1490 m past
  // Endpoint, at 2010 it is 1510. The case at x 1499 is 1499 m from the line between start and
  // Endpoint but about 1520 m from Endpoint itself, so measuring to Endpoint alone would fail it.
  for (const Case c : {Case{{0, -101, 250}, true}, {{0, -99, 250}, false}, {{1501, 0, 250}, true}, {{1499, 0, 250}, false}, {{0, 0, 1990}, false},
                       {{0, 0, 2010}, true}}) {
    // A fresh scene for each case, because the watch fires only once; the fixture's pointers then
    // refer to the new objects.
    SetUp();
    car->setPosition(c.at);
    car->object().transform().setPosition(c.at);
    frames(2);
    EXPECT_EQ(FailText->activeSelf(), c.fails) << c.at.x << " " << c.at.y << " " << c.at.z;
  }
}

TEST_F(OffCourse, AnEndedRunIsLeftAlone) {
  // Only the finish camera is switched on, so it alone has to keep the watch quiet.
  finalCam->setActive(true);
  lieOver(180);
  gameSeconds(4);
  EXPECT_FALSE(FailText->activeSelf());
  EXPECT_FALSE(watch->fired());
}

TEST_F(OffCourse, TheWatchFailsARunOnlyOnce) {
  car->setPosition({0, -200, 0});
  car->object().transform().setPosition({0, -200, 0});
  frames(2);
  ASSERT_TRUE(watch->fired());
  // An active FailText would silence the watch by itself. With it off, and the car still below the
  // floor, only the watch's memory of having fired prevents a second fail.
  FailText->setActive(false);
  gameSeconds(6);
  EXPECT_FALSE(FailText->activeSelf());
}
