// Looping hazard motion: keys sampled in each mode, and a disabled animation that stops where it is.
#include <gtest/gtest.h>

#include "engine/anim/LoopingAnimation.h"
#include "engine/core/Engine.h"

namespace {

// Plays a two-key motion, 2 units up with a quarter turn in one second, and checks the height it
// gives in each loop mode and when it is switched off. Both tests take the motion from upAndDown,
// set it before the scene is finished, and move time on in frames of 0.05 s.
eng::LoopingAnimationDef upAndDown(eng::LoopMode mode) {
  eng::LoopingAnimationDef d;
  d.keys = {{0, {0, 0, 0}, {0, 0, 0}}, {1, {0, 2, 0}, {0, 90, 0}}};
  d.mode = mode;
  return d;
}

TEST(LoopingAnimation, ModesSampleTheKeysRelativeToTheStartingPose) {
  struct Case {
    eng::LoopMode mode;
    float seconds, height;
  };
  // Loop at 1.25 s is 0.25 s into its second round, at 0.5. PingPong at 1.25 s is on its way down,
  // at 1.5, and at 2.5 s is half way up again. Once holds its last key.
  const Case cases[] = {
      {eng::LoopMode::Loop, 0.5f, 1},     {eng::LoopMode::Loop, 1.25f, 0.5f},    {eng::LoopMode::PingPong, 1.25f, 1.5f},
      {eng::LoopMode::PingPong, 2.5f, 1}, {eng::LoopMode::Once, 0.5f, 1},         {eng::LoopMode::Once, 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " at " << c.seconds);
    eng::Engine engine;
    eng::Scene& scene = engine.loadEmptyScene();
    eng::Object* spikes = scene.createObject("Spikes");
    // A start away from the origin shows that the keys are offsets: x stays at 5 and the heights
    // count from 1.
    spikes->transform().setLocalPosition({5, 1, 0});
    spikes->add<eng::LoopingAnimation>()->definition = upAndDown(c.mode);
    scene.finishBuild();
    for (int i = 0; i < int(c.seconds / 0.05f + 0.5f); ++i) engine.step(0.05f);
    EXPECT_NEAR(spikes->transform().localPosition().x, 5, 1e-4f);
    EXPECT_NEAR(spikes->transform().localPosition().y, 1 + c.height, 1e-3f);
  }
}

TEST(LoopingAnimation, DisabledAnimationStopsWhereItIsAndGoesOnWhenEnabled) {
  eng::Engine engine;
  eng::Scene& scene = engine.loadEmptyScene();
  eng::Object* hazard = scene.createObject("Hammer");
  auto* loop = hazard->add<eng::LoopingAnimation>();
  loop->definition = upAndDown(eng::LoopMode::Loop);
  scene.finishBuild();
  for (int i = 0; i < 6; ++i) engine.step(0.05f);
  const float y = hazard->transform().localPosition().y;
  const eng::Quat r = hazard->transform().localRotation();
  // Six frames are 0.3 s, and at 2 units a second that is 0.6, so the very first frame already
  // counts.
  EXPECT_NEAR(y, 0.6f, 1e-3f);

  loop->setEnabled(false);
  for (int i = 0; i < 20; ++i) engine.step(0.05f);
  EXPECT_FLOAT_EQ(hazard->transform().localPosition().y, y);
  // The rotation must match exactly, because a disabled animation may not write the pose at all.
  EXPECT_EQ(hazard->transform().localRotation(), r);

  loop->setEnabled(true);
  for (int i = 0; i < 2; ++i) engine.step(0.05f);
  EXPECT_NEAR(hazard->transform().localPosition().y, 0.8f, 1e-3f);
  // A deactivated object stops too.
  hazard->setActive(false);
  for (int i = 0; i < 4; ++i) engine.step(0.05f);
  // Four more frames of motion would have brought the height to 1.2.
  EXPECT_NEAR(hazard->transform().localPosition().y, 0.8f, 1e-3f);
}

}  // namespace
