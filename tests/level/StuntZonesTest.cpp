// Stunt zones, the hold camera, flags and the level's viewpoint.
#include "engine/core/Engine.h"
#include "level/ActiveLevelStuntPoint.h"
#include "level/SmoothFollow1.h"
#include "level/player_Car.h"
#include "packages/cars/CarCamera.h"
#include "tests/level/LevelTestKit.h"

namespace {
// A camera with its chase behaviour on and its hold behaviour off, a distant viewpoint, and a car
// wired to both. Tests add their own zones after SetUp has already run the first frame.
struct StuntZones : LevelKit {
  eng::Object* camera = nullptr;
  eng::Object* point = nullptr;
  eng::Rigidbody* car = nullptr;
  player_Car* pc = nullptr;

  void SetUp() override {
    LevelKit::SetUp();
    camera = make("drivecam");
    camera->transform().setPosition({0, 5, -10});
    camera->add<cars::CarCamera>();
    camera->add<SmoothFollow1>()->setEnabled(false);
    point = make("stunt_point_One");
    point->transform().setPosition({100, 20, 0});
    car = vehicle();  // away from the zones, so that only the events a test sends arrive
    pc = car->object().add<player_Car>();
    pc->Player_Car_Camera = camera;
    pc->stunt_point_One = point;
    pc->PointsAdded = make("PointsAdded", false);
    pc->Particle = make("Particle", false);
    pc->NewShashka = make("NewShashka", false);
    start();
  }
  // Delivers the event straight to the car's root without physics, so a test can enter the same
  // zone repeatedly and in any order, with the car standing still.
  void enter(eng::Collider* z) { scene->sendTriggerEnter(car->object(), *z); }
  bool following() { return camera->get<cars::CarCamera>()->enabled(); }
  bool holding() { return camera->get<SmoothFollow1>()->enabled(); }
  /// How far the camera travels towards the viewpoint over some frames of a stunt zone.
  float glideOver(int n) {
    // The result is the distance gained: positive when the camera came closer, near zero when it
    // stood still.
    const float before = glm::length(camera->transform().position() - point->transform().position());
    frames(n);
    return before - glm::length(camera->transform().position() - point->transform().position());
  }
};
}  // namespace

TEST_F(StuntZones, AZoneSlowsTimeAndHoldsTheCameraUntilItsEnd) {
  eng::Collider* begin = zone("start_stunt");
  eng::Collider* end = zone("End_stunt");
  enter(begin);
  // No frame has run since the event, so the time scale and both camera behaviours must switch
  // inside the trigger handler.
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.3f);
  EXPECT_FALSE(following());
  EXPECT_TRUE(holding());
  EXPECT_TRUE(pc->insideStuntZone());
  enter(end);
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 1);
  EXPECT_TRUE(following());
  EXPECT_FALSE(holding());
  // The count moves on at the end of a zone, not at its start.
  EXPECT_EQ(pc->stuntZonesModThree(), 1);
}

TEST_F(StuntZones, TheCameraGlidesToTheViewpointOnTheFirstFourthAndSeventhZone) {
  eng::Collider* begin = zone("start_stunt");
  eng::Collider* end = zone("End_stunt");
  for (int n = 1; n <= 7; ++n) {
    // Puts the camera back some 101 m from the viewpoint, so that an earlier glide doesn't shorten
    // the next one.
    camera->transform().setPosition({0, 5, -10});
    enter(begin);
    // These are the zones entered with the count at 0: three ends bring it round again, so zone 4
    // starts like zone 1.
    const bool glides = n == 1 || n == 4 || n == 7;
    // Ten frames at 1.8 % of the remaining way cover about 17 m, well over the 1 m asked for. In
    // the other zones the chase is off and the hold behaviour doesn't move the camera.
    const float moved = glideOver(10);
    if (glides) EXPECT_GT(moved, 1.0f) << "zone " << n;
    else EXPECT_NEAR(moved, 0, 1e-4) << "zone " << n;
    enter(end);
  }
}

TEST_F(StuntZones, TheGlideCoversAShareOfTheWayScaledByGameTime) {
  camera->transform().setPosition({0, 0, 0});
  // With both points on the x axis, the camera's x alone tells how far it has come.
  point->transform().setPosition({100, 0, 0});
  enter(zone("start_stunt"));
  frames(1);
  // 0.02 s × 0.3 × 3 = 1.8 % of the 100 m, and the camera turns to the car.
  EXPECT_NEAR(camera->transform().position().x, 1.8f, 0.01f);
  const eng::Vec3 look = camera->transform().forward();
  const eng::Vec3 toCar = glm::normalize(car->object().transform().position() - camera->transform().position());
  EXPECT_GT(glm::dot(look, toCar), 0.999f);
}

TEST_F(StuntZones, TwoStartsInARowAndTwoEndsInARow) {
  eng::Collider* begin = zone("start_stunt");
  eng::Collider* end = zone("End_stunt");
  enter(begin);
  enter(begin);
  // The scale is set, not multiplied: a second start would otherwise give 0.09. Starts leave the
  // count alone, while each end adds one even without a start before it.
  EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.3f);
  EXPECT_EQ(pc->stuntZonesModThree(), 0);
  enter(end);
  enter(end);
  EXPECT_EQ(pc->stuntZonesModThree(), 2);
}

TEST_F(StuntZones, EnablingTheCarStartsTheCountAgain) {
  eng::Collider* end = zone("End_stunt");
  enter(end);
  ASSERT_EQ(pc->stuntZonesModThree(), 1);
  // Switching the object off and on runs the enabling code again, which clears the count and the
  // zone state.
  car->object().setActive(false);
  car->object().setActive(true);
  EXPECT_EQ(pc->stuntZonesModThree(), 0);
  EXPECT_FALSE(pc->insideStuntZone());
}

TEST_F(StuntZones, AFlagVanishesHalfAGameSecondAfterItIsTouched) {
  eng::Collider* flag = zone("Flag");
  engine.time().setTimeScale(0.3f);
  enter(flag);
  EXPECT_TRUE(pc->PointsAdded->activeSelf());
  EXPECT_TRUE(pc->Particle->activeSelf());
  // 80 frames of 0.006 game seconds make 0.48, just short of the half second; the 5 frames after
  // them bring it to 0.51.
  frames(int(1.6f / kDt));  // 0.5 game seconds at 0.3 are about 1.67 real ones
  EXPECT_TRUE(flag->object().activeSelf());
  frames(int(0.1f / kDt));
  EXPECT_FALSE(flag->object().activeSelf());
  EXPECT_FALSE(pc->PointsAdded->activeSelf());
  EXPECT_TRUE(pc->Particle->activeSelf()) << "the effect stays on";
}

TEST_F(StuntZones, ASecondFlagWithinHalfASecondLeavesTheFirstStanding) {
  eng::Collider* first = zone("Flag");
  eng::Collider* second = zone("Flag", {0, 0, 10});
  enter(first);
  gameSeconds(0.2);
  enter(second);
  // Now 0.6 s after the first touch: the call due at 0.5 has run and hidden the second flag, just
  // 0.3 s after its own touch. The call due at 0.7 finds that same flag, so nothing hides the
  // first.
  gameSeconds(0.4);
  EXPECT_FALSE(second->object().activeSelf()) << "the first delayed call already takes the latest flag";
  EXPECT_TRUE(first->object().activeSelf());
  gameSeconds(0.5);
  EXPECT_TRUE(first->object().activeSelf());
}

TEST_F(StuntZones, EveryTriggerIsLoggedAndNewParticleSwitchesItsEffect) {
  // Searching from this point keeps entries logged during SetUp from satisfying the checks.
  std::size_t mark = eng::Log::instance().history().size();
  enter(zone("Untagged"));
  EXPECT_TRUE(eng::Log::instance().findSince(mark, "tag   Untagged"));
  enter(zone("NewParticle"));
  EXPECT_TRUE(eng::Log::instance().findSince(mark, "tag   NewParticle"));
  EXPECT_TRUE(pc->NewShashka->activeSelf());
  pc->invokeOperation("changeCameraPosition");
  EXPECT_TRUE(eng::Log::instance().findSince(mark, "value0"));
}

TEST_F(StuntZones, TheCycleRoutinesStepTheSwitcherEveryPointSixFiveSeconds) {
  ASSERT_TRUE(pc->startRoutine("Onesec"));
  // 0.65 s falls between frames 32 and 33, so the wait ends at 0.66. The later calls also round up
  // to 33 frames, which keeps the checks in step with the routine; the third step wraps the count
  // from 2 to 0.
  gameSeconds(0.66);
  EXPECT_EQ(pc->stuntZonesModThree(), 1);
  gameSeconds(0.65);
  EXPECT_EQ(pc->stuntZonesModThree(), 2);
  gameSeconds(0.65);
  EXPECT_EQ(pc->stuntZonesModThree(), 0);
}

TEST_F(StuntZones, TheHoldCameraFindsThePlayerAndNeverMovesTheCamera) {
  auto* hold = camera->get<SmoothFollow1>();
  hold->setEnabled(true);
  // With the chase off, any movement of the camera would have to come from the hold behaviour.
  camera->get<cars::CarCamera>()->setEnabled(false);
  const eng::Vec3 at = camera->transform().position();
  frames(3);
  ASSERT_NE(hold->watched(), nullptr);
  EXPECT_EQ(&hold->watched()->object(), &car->object());
  EXPECT_EQ(camera->transform().position(), at);
}

TEST_F(StuntZones, TheViewpointComesFromTheActiveLevel) {
  // Both levels hold a point of the same name, and the car still refers to the fixture's own. The
  // link has to go by which level is active, as a search by name alone could return the wrong one.
  eng::Object* a = make("levels[0]", false);
  make("stunt_point_One", true, a);
  eng::Object* b = make("levels[1]", true);
  eng::Object* bPoint = make("stunt_point_One", true, b);
  auto* link = make("Link")->add<ActiveLevelStuntPoint>();
  link->levels = {a, b};
  link->cars = {pc};
  frames(1);
  EXPECT_EQ(pc->stunt_point_One, bPoint);
}
