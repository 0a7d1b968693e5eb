// The window over a course's hazards: out of the physics world past the reach of a collision, asleep
// whole beyond the view, and back in phase with the game clock when the car comes near again.
#include <cmath>

#include "engine/physics/MeshCollider.h"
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
