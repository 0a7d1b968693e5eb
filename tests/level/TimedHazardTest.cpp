// Hazards posed by the game clock: where each motion is at given times, and that a hit happens at the
// same moment and place whatever the frame time.
#include <cmath>
#include <optional>

#include "engine/physics/Collision.h"
#include "level/TimedHazard.h"
#include "tests/level/LevelTestKit.h"

TEST(HazardPose, EachMotionAtGivenTimes) {
  struct Case {
    const char* what;
    HazardTiming timing;
    double t;
    eng::Vec3 offset, degrees;
  };
  const Case cases[] = {
      {"slide at a quarter cycle is at its right end", {HazardMove::Slide, 3, 4, 0}, 1.0, {3, 0, 0}, {0, 0, 0}},
      {"slide at three quarters is at its left end", {HazardMove::Slide, 3, 4, 0}, 3.0, {-3, 0, 0}, {0, 0, 0}},
      {"slide a whole cycle on is back in the middle", {HazardMove::Slide, 3, 4, 0}, 8.0, {0, 0, 0}, {0, 0, 0}},
      {"a phase puts it ahead by that share of a cycle", {HazardMove::Slide, 3, 4, 0.25f}, 0.0, {3, 0, 0}, {0, 0, 0}},
      {"swing leans about the road's direction", {HazardMove::Swing, 40, 2, 0}, 0.5, {0, 0, 0}, {0, 0, 40}},
      {"spin turns about the upright", {HazardMove::Spin, 0, 4, 0}, 1.0, {0, 0, 0}, {0, 90, 0}},
      {"a ring rolls about the road", {HazardMove::Roll, 0, 6, 0}, 2.0, {0, 0, 0}, {0, 0, 120}},
      {"lift is at its top half way", {HazardMove::Lift, 5, 4, 0}, 2.0, {0, 5, 0}, {0, 0, 0}},
      {"a crusher waits at the top at the start", {HazardMove::Crush, 6, 5, 0}, 0.0, {0, 6, 0}, {0, 0, 0}},
      {"a crusher is on the road after its slam", {HazardMove::Crush, 6, 5, 0}, 1.0, {0, 0, 0}, {0, 0, 0}},
      {"a crusher half way back up", {HazardMove::Crush, 6, 5, 0}, 2.25, {0, 3, 0}, {0, 0, 0}},
      {"a crusher back at the top waits there", {HazardMove::Crush, 6, 5, 0}, 4.0, {0, 6, 0}, {0, 0, 0}},
      {"negative time counts back from the start", {HazardMove::Slide, 3, 4, 0}, -1.0, {-3, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    const HazardPose p = hazardPoseAt(c.timing, c.t);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(p.offset[k], c.offset[k], 1e-3) << c.what;
      EXPECT_NEAR(std::fmod(p.degrees[k] + 360, 360.0f), std::fmod(c.degrees[k] + 360, 360.0f), 1e-2) << c.what;
    }
  }
}

namespace {
// Keeps when and where the first hit on the hazard happened.
class FirstHit : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "FirstHit"; }
  std::optional<double> at;
  eng::Vec3 point{0.0f};

 protected:
  void onCollisionEnter(const eng::Collision& c) override {
    if (at) return;
    at = object().get<TimedHazard>()->seconds();
    point = c.point;
  }
};

// A block that slides across the lane a car drives along at 20 m/s, in a world of its own; the hazard's
// clock at the first hit, or none.
std::optional<double> driveAt(float frameSeconds, float phase, eng::Vec3* where) {
  eng::Engine engine;
  eng::Scene& scene = engine.loadEmptyScene("Yard");
  eng::Object* block = scene.createObject("Slider");
  block->add<eng::BoxCollider>()->setSize({2, 2, 2});
  block->add<eng::Rigidbody>()->setIsKinematic(true);
  block->add<TimedHazard>()->timing = {HazardMove::Slide, 6, 2, phase};
  auto* hit = block->add<FirstHit>();
  eng::Object* car = scene.createObject("Car");
  car->transform().setPosition({0, 0, -30});
  car->add<eng::BoxCollider>()->setSize({1.8f, 1.2f, 4});
  auto* body = car->add<eng::Rigidbody>();
  body->setMass(1000);
  body->setUseGravity(false);
  scene.finishBuild();
  body->setVelocity({0, 0, 20});
  while (engine.time().time() < 3 && !hit->at) engine.step(frameSeconds);
  *where = hit->point;
  return hit->at;
}

struct TimedHazardRun : LevelKit {};
}  // namespace

TEST_F(TimedHazardRun, TheBlockMovesByGameTimeNotByFrames) {
  eng::Object* block = make("Slider");
  auto* h = block->add<TimedHazard>();
  h->timing = {HazardMove::Slide, 6, 2, 0};
  scene->finishBuild();
  // Half a game second in 1/144 s frames: the pose is the one of the physics steps taken so far.
  while (engine.time().time() < 0.5 - 1e-6) engine.step(1.0f / 144);
  EXPECT_NEAR(h->seconds(), 0.5, 0.021);
  EXPECT_NEAR(block->transform().position().x, 6 * std::sin(6.2831853 * h->seconds() / 2), 1e-3);
}

// A frame-rate-independent world hits or misses at the same step at 30, 60 and 144 frames a second.
TEST(TimedHazardFrames, AHitIsTheSameAtEveryFrameTime) {
  // Timed so that the block crosses the lane as the car gets there, and so that it is far aside then.
  for (float phase : {0.25f, 0.0f}) {
    std::optional<double> first;
    eng::Vec3 firstPoint{0.0f};
    bool haveFirst = false;
    for (float dt : {1.0f / 30, 1.0f / 60, 1.0f / 144, 0.02f}) {
      eng::Vec3 point{0.0f};
      const std::optional<double> at = driveAt(dt, phase, &point);
      if (!haveFirst) {
        EXPECT_EQ(at.has_value(), phase == 0.25f) << "the case sets up a hit and a miss";
        first = at;
        firstPoint = point;
        haveFirst = true;
        continue;
      }
      ASSERT_EQ(at.has_value(), first.has_value()) << "phase " << phase << " dt " << dt;
      if (at) {
        EXPECT_NEAR(*at, *first, 1e-6) << "phase " << phase << " dt " << dt;
        EXPECT_NEAR(point.x, firstPoint.x, 1e-3) << "phase " << phase << " dt " << dt;
      }
    }
  }
}
