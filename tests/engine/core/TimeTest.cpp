// Frame clock and the fixed physics step.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {
// Counts physics steps while the engine is fed frames of chosen lengths, then drives the clock
// alone through beginFrame(). Time too short for a step is carried into the next frame.
struct StepCounter : eng::Behaviour {
  int steps = 0;
  float seenDelta = 0;
  std::string_view typeName() const override { return "StepCounter"; }
  void fixedUpdate() override {
    ++steps;
    seenDelta = engine().time().deltaTime();
  }
};
}  // namespace

TEST(Time, PhysicsStepsRunZeroOneOrSeveralTimesPerFrame) {
  eng::Engine engine;
  auto& scene = engine.loadEmptyScene();
  auto* counter = scene.createObject("C")->add<StepCounter>();
  scene.finishBuild();
  engine.step(0.01f);
  EXPECT_EQ(counter->steps, 0);
  engine.step(0.01f);
  EXPECT_EQ(counter->steps, 1);
  // 0.05 s holds two steps of 0.02 s and leaves 0.01 s over.
  engine.step(0.05f);
  EXPECT_EQ(counter->steps, 3);
  EXPECT_FLOAT_EQ(counter->seenDelta, 0.02f) << "physics-step calls read the step as the frame time";
  EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.05f);
  // A third of a second plus the 0.01 s left over is about 0.343 s, which holds 17 whole steps.
  engine.step(5.0f);  // a stall is capped, not paid back in a burst: a third of a second's steps
  EXPECT_EQ(counter->steps, 3 + 17);
}

TEST(Time, TimeScaleScalesGameTimeButNotRealTime) {
  eng::Time time;
  time.setTimeScale(0.3f);
  time.beginFrame(0.1f);
  EXPECT_NEAR(time.deltaTime(), 0.03f, 1e-6);
  EXPECT_NEAR(time.unscaledDeltaTime(), 0.1f, 1e-6);
  time.setTimeScale(0);
  time.beginFrame(0.1f);
  EXPECT_EQ(time.deltaTime(), 0);
  EXPECT_NEAR(time.time(), 0.03, 1e-6);
  EXPECT_NEAR(time.realtimeSinceStartup(), 0.2, 1e-6);
  EXPECT_EQ(time.frameCount(), 2);
  // A negative scale is clamped to 0, so game time cannot run backwards.
  time.setTimeScale(-1);
  EXPECT_EQ(time.timeScale(), 0);
}
