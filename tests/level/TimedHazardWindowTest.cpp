// The window over a course's hazards: out of the physics world past the reach of a collision, asleep
// whole beyond the view, and back in phase with the game clock when the car comes near again.
#include <cmath>
#include <utility>

#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "level/TimedHazard.h"
#include "level/TimedHazardWindow.h"
#include "tests/level/LevelTestKit.h"

namespace {
struct TimedHazardWindowTest : LevelKit {
  eng::Object* level = nullptr;
  eng::Rigidbody* car = nullptr;

  // A sliding block on a kinematic body under the level, at x along the road.
  eng::Object* slider(float x, bool windowed) {
    eng::Object* mover = make("Slider", true, level);
    mover->transform().setPosition({x, 0, 0});
    eng::Object* block = make("Block", true, mover);
    block->add<eng::BoxCollider>()->setSize({2, 2, 2});
    mover->add<eng::Rigidbody>()->setIsKinematic(true);
    mover->add<TimedHazard>()->timing = {HazardMove::Slide, 3, 2.3f, 0.1f};
    if (windowed) TimedHazardWindow::of(*level).addObstacle(*mover);
    return mover;
  }
  void driveTo(float x) {
    car->setPosition({x, 0, -20});
    frames(12);  // more than a round of the window
  }
  // How far the mover is from where its clock says it should be.
  static float offPhase(eng::Object& mover, float baseX) {
    const HazardPose p = hazardPoseAt(mover.get<TimedHazard>()->timing, mover.get<TimedHazard>()->seconds());
    return std::abs(mover.transform().position().x - (baseX + p.offset.x));
  }
};
}  // namespace

TEST_F(TimedHazardWindowTest, AFarHazardLeavesTheWorldThenSleepsAndComesBackInPhase) {
  level = make("Level");
  car = vehicle({0, 0, -20});
  eng::Object* near = slider(0, true);
  eng::Object* twin = slider(0, false);  // never windowed: the clock it must agree with
  start();
  frames(12);
  auto* world = scene->findSystem<eng::PhysicsWorld>();
  ASSERT_NE(world, nullptr);
  const std::size_t bodies = world->bodyCount();
  auto& window = TimedHazardWindow::of(*level);

  struct Case {
    const char* what;
    float carX;
    bool active, inWorld;
  };
  const Case cases[] = {
      {"past the reach of a collision it moves and shows, out of the world", 1500, true, false},
      {"beyond the view it sleeps whole", 9000, false, false},
      {"near again it is back, body and all", 0, true, true},
      {"asleep once more", 9000, false, false},
      {"and from asleep straight to near", 0, true, true},
  };
  for (const Case& c : cases) {
    driveTo(c.carX);
    EXPECT_EQ(near->activeInHierarchy(), c.active) << c.what;
    EXPECT_EQ(near->get<eng::Rigidbody>()->bulletBody() != nullptr, c.inWorld) << c.what;
    EXPECT_EQ(world->bodyCount(), bodies - (c.inWorld ? 0 : 1)) << c.what;
    if (c.active) {
      EXPECT_NEAR(near->get<TimedHazard>()->seconds(), twin->get<TimedHazard>()->seconds(), 1e-9) << c.what;
      EXPECT_LT(offPhase(*near, 0), 1e-3f) << c.what;
      EXPECT_NEAR(near->transform().position().x, twin->transform().position().x, 1e-3f) << c.what;
    }
  }
  EXPECT_EQ(window.count(TimedHazardWindow::State::Near), 1u);
}

TEST_F(TimedHazardWindowTest, ATurningPropKeepsTurningWhileOnlyItsColliderSleeps) {
  level = make("Level");
  car = vehicle({0, 0, -20});
  eng::Object* prop = make("Prop", true, level);
  auto* collider = prop->add<eng::BoxCollider>();
  collider->setSize({4, 4, 4});
  TimedHazardWindow::of(*level).addTurningCollider(*collider);
  start();
  driveTo(2000);
  EXPECT_FALSE(collider->enabled());
  EXPECT_TRUE(prop->activeInHierarchy()) << "the prop itself is still drawn and turned";
  driveTo(9000);
  EXPECT_TRUE(prop->activeInHierarchy());
  driveTo(10);
  EXPECT_TRUE(collider->enabled());
}

TEST_F(TimedHazardWindowTest, WithNothingToJudgeFromEverythingStays) {
  level = make("Level");
  eng::Object* mover = slider(50000, true);
  start();
  frames(30);
  EXPECT_TRUE(mover->activeInHierarchy());
  EXPECT_NE(mover->get<eng::Rigidbody>()->bulletBody(), nullptr);
}

namespace {
// Keeps the hazard's clock and the point of the first hit on it.
class FirstHitOn : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "FirstHitOn"; }
  double at = -1;
  eng::Vec3 point{0.0f};

 protected:
  void onCollisionEnter(const eng::Collision& c) override {
    if (at >= 0) return;
    at = object().get<TimedHazard>()->seconds();
    point = c.point;
  }
};

// A car at 100 m/s from 4 km away, so that the sliding block sleeps, comes back into sight and then
// into reach, and is hit; the hazard's clock and the point of the hit, with or without the window.
std::pair<double, eng::Vec3> hitFromAfar(float frameSeconds, bool windowed) {
  eng::Engine engine;
  eng::Scene& scene = engine.loadEmptyScene("Road");
  eng::Object* level = scene.createObject("Level");
  eng::Object* block = scene.createObject("Slider", level);
  block->add<eng::BoxCollider>()->setSize({2, 2, 2});
  block->add<eng::Rigidbody>()->setIsKinematic(true);
  block->add<TimedHazard>()->timing = {HazardMove::Slide, 6, 2, 0};
  auto* hit = block->add<FirstHitOn>();
  if (windowed) TimedHazardWindow::of(*level).addObstacle(*block);
  eng::Object* car = scene.createObject("Car");
  car->setTag("Player");
  car->transform().setPosition({0, 0, -4000});
  car->add<eng::BoxCollider>()->setSize({1.8f, 1.2f, 4});
  auto* body = car->add<eng::Rigidbody>();
  body->setMass(1000);
  body->setUseGravity(false);
  scene.finishBuild();
  body->setVelocity({0, 0, 100});
  while (engine.time().time() < 45 && hit->at < 0) engine.step(frameSeconds);
  return {hit->at, hit->point};
}
}  // namespace

// The hit comes at the same step as on a hazard that never slept, and at the same place at any frame
// time. (Against the one that never slept the reported point may be another corner of the same face:
// the body that came back is a newer one, and equally deep points are taken in its order.)
TEST(TimedHazardWindowFrames, AHazardThatSleptIsHitAsOneThatNeverDid) {
  const auto awake = hitFromAfar(0.02f, false);
  ASSERT_GT(awake.first, 0) << "the case sets up a hit";
  const auto first = hitFromAfar(0.02f, true);
  EXPECT_NEAR(first.first, awake.first, 1e-6);
  EXPECT_NEAR(std::abs(first.second.x), std::abs(awake.second.x), 1e-3);
  for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 144}) {
    const auto slept = hitFromAfar(dt, true);
    EXPECT_NEAR(slept.first, awake.first, 1e-6) << "dt " << dt;
    EXPECT_NEAR(slept.second.x, first.second.x, 1e-3) << "dt " << dt;
    EXPECT_NEAR(slept.second.z, first.second.z, 1e-3) << "dt " << dt;
  }
}
