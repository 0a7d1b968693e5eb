#include <gtest/gtest.h>

#include "engine/anim/LoopingAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplaySaver.h"

namespace {
struct Countdown : eng::Behaviour {
  std::string_view typeName() const override { return "Countdown"; }
};

// Steps the recorder by hand: a physics step, then a drawn frame.
struct SteppedRecorder : ReplayRecorder {
  void step() {
    fixedUpdate();
    update();
  }
};
}  // namespace

// A rider thrown off three times, restarted in between, the last time in the same step as the crash
// that follows: each crash's ragdoll is recorded from its crash to its going, and the fireball's
// swelling with it.
TEST(ReplayRecorder, EveryCrashsRagdollAndTheFireballsSwelling) {
  eng::Engine engine;
  eng::Scene& scene = engine.loadEmptyScene("recorder");
  eng::Object* holder = scene.createObject("holder");
  auto* countdown = holder->add<Countdown>();
  auto* recorder = holder->add<SteppedRecorder>();
  eng::Object* vehicle = scene.createObject("vehicle");
  eng::Object* blast = scene.createObject("blastobj", vehicle);
  eng::Object* ball = scene.createObject("Fireball", blast);
  ball->add<eng::LoopingAnimation>()->definition.animateScale = true;
  eng::Object* doll = scene.createObject("doll");
  eng::Object* bone = scene.createObject("bone", doll);
  eng::Object* doll2 = scene.createObject("doll");
  eng::Object* bone2 = scene.createObject("bone", doll2);
  int step = 0;
  // Out for steps 10..19 and 30..39; the next one from 40 to 44.
  recorder->countDown = countdown;
  recorder->vehicles = {vehicle};
  recorder->detached = [&]() -> std::vector<eng::Object*> {
    if ((step >= 10 && step < 20) || (step >= 30 && step < 40)) return {doll, bone};
    if (step >= 40 && step < 45) return {doll2, bone2};
    return {};
  };
  scene.finishBuild();
  engine.step(0.02f);
  countdown->setEnabled(false);
  engine.step(0.02f);
  ASSERT_TRUE(recorder->recording());
  const Replay* run = recorder->run();
  const std::size_t start = run->frameCount();
  for (step = 0; step < 50; ++step) {
    doll->transform().setPosition({float(step), 0, 0});
    doll2->transform().setPosition({float(step), 1, 0});
    ball->transform().setLocalScale(eng::Vec3(1 + float(step)));
    recorder->step();
  }
  ASSERT_EQ(run->world.size(), 6u);
  const struct {
    std::size_t track;
    const char* name;
    std::uint32_t first, poses;
  } crashes[] = {{0, "doll", 10, 10}, {1, "bone", 10, 10}, {2, "doll", 30, 10}, {3, "bone", 30, 10}, {4, "doll", 40, 5}, {5, "bone", 40, 5}};
  for (const auto& c : crashes) {
    const ReplayWorldTrack& t = run->world[c.track];
    EXPECT_EQ(t.name, c.name);
    EXPECT_EQ(t.firstFrame, start + c.first) << c.track;
    // Its poses end when it goes, not at the run's end.
    EXPECT_EQ(t.poses.size(), c.poses) << c.track;
  }
  EXPECT_EQ(run->worldPoseAt(run->world[2], float(start + 35) * run->stepSeconds).position.x, 35.0f);
  EXPECT_EQ(run->worldPoseAt(run->world[4], float(start + 42) * run->stepSeconds).position, eng::Vec3(42, 1, 0));
  const std::size_t first = run->tracks.size(), second = first + 2, third = first + 4;
  const struct {
    std::size_t target, step;
    bool shown;
  } shown[] = {{first, 15, true},  {first, 20, false}, {first, 35, false}, {second, 35, true},
               {second, 40, false}, {third, 40, true},  {third, 44, true},  {third, 45, false}};
  for (const auto& s : shown) EXPECT_EQ(run->shownAt(s.target, start + s.step), s.shown) << s.target << " at " << s.step;
  const int fireball = run->trackIndex("blastobj/Fireball");
  ASSERT_GE(fireball, 0);
  ASSERT_TRUE(run->tracks[std::size_t(fireball)].scaled);
  EXPECT_FALSE(run->tracks[std::size_t(run->trackIndex("blastobj"))].scaled);
  EXPECT_EQ(run->scaleAt(std::size_t(fireball), float(start + 12) * run->stepSeconds).x, 13.0f);
  recorder->endRun(ReplayResult::Failed);
}
