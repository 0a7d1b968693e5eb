// The keyboard and game-pad source: throttle short of full power, key 2 and a full trigger for full power,
// weight steps, one ESP toggle per press, and nothing while the controls are hidden.
#include <gtest/gtest.h>

#include "bike/controlHub.h"
#include "bike/keyboardControls.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {
// Feeds made-up key and pad states to keyboardControls and checks what arrives in the controlHub
// on the same object. SetUp links the panel as the gate before it finishes the scene, then runs
// one frame so that everything has started. Input set through in() shows in the hub only after a
// frame has run, so each check follows a call to frames.
struct Sources : ::testing::Test {
  eng::Engine engine;
  controlHub* hub = nullptr;
  eng::Object* panel = nullptr;
  void SetUp() override {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    eng::Scene& s = engine.loadEmptyScene("Sources");
    eng::Object* scenario = s.createObject("gameScenario");
    hub = scenario->add<controlHub>();
    panel = s.createObject("bikepanel");
    scenario->add<keyboardControls>()->gate.panel = panel;
    s.finishBuild();
    engine.step(0.02f);
  }
  eng::Input& in() { return engine.input(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(0.02f);
  }
};
}  // namespace

TEST_F(Sources, OrdinaryThrottleStopsShortOfFullPowerAndKeyTwoGivesIt) {
  in().setKey(eng::Key::Up, true);
  frames(60);
  // Sixty frames are 1.2 s, time enough for the throttle to ease up to its end. That end is
  // 1/1.112, about 0.8993, just under the 0.9 tested next.
  EXPECT_NEAR(hub->Vertical, 1 / 1.112f, 1e-4f);
  EXPECT_LT(hub->Vertical, 0.9f);
  in().setKey(eng::Key::Num2, true);
  frames(1);
  EXPECT_EQ(hub->Vertical, 1);
  in().setKey(eng::Key::Num2, false);
  in().setKey(eng::Key::Up, false);
  in().setKey(eng::Key::Down, true);
  frames(60);
  EXPECT_NEAR(hub->Vertical, -1, 1e-4f) << "full braking is exactly -1";
}

TEST_F(Sources, WeightStepsByATenthAFrameAndReturnsWhenLetGo) {
  in().setKey(eng::Key::F, true);
  frames(15);
  // Fifteen steps of 0.1 would add up to 1.5, so the cap at 1 has to act.
  EXPECT_FLOAT_EQ(hub->VerticalMassShift, 1) << "capped";
  in().setKey(eng::Key::F, false);
  frames(1);
  // Letting go brings the weight back to 0 within one frame, not by tenths.
  EXPECT_EQ(hub->VerticalMassShift, 0);
  in().setKey(eng::Key::Q, true);
  frames(4);
  EXPECT_NEAR(hub->HorizontalMassShift, -0.4f, 1e-5f);
  in().setKey(eng::Key::E, true);
  frames(3);
  // Q takes 0.1 off and E puts 0.1 on in the same frame, so the value stays at the -0.4 that Q
  // alone had reached.
  EXPECT_NEAR(hub->HorizontalMassShift, -0.4f, 1e-5f) << "both held: both steps apply";
}

TEST_F(Sources, OnePressTogglesEspOnceAndHiddenControlsTakeNothing) {
  in().setKey(eng::Key::Z, true);
  // Thirty is an even number: a toggle on each frame the key is held would end at off and fail the
  // check.
  frames(30);
  EXPECT_TRUE(hub->ESPMode);
  in().setKey(eng::Key::Z, false);
  frames(1);
  EXPECT_TRUE(hub->ESPMode);
  in().setKey(eng::Key::Up, true);
  frames(20);
  ASSERT_GT(hub->Vertical, 0);
  panel->setActive(false);
  frames(1);
  EXPECT_EQ(hub->Vertical, 0) << "the throttle goes back to rest when the controls are hidden";
  in().setKey(eng::Key::Z, false);
  // ESP is on at this point, so a press that got through would switch it off.
  in().setKey(eng::Key::Z, true);
  frames(1);
  EXPECT_TRUE(hub->ESPMode) << "a press while hidden is lost";
  // Z is let go before the panel returns, while Up has been held all along and is what the last
  // check relies on.
  in().setKey(eng::Key::Z, false);
  panel->setActive(true);
  frames(1);
  EXPECT_GT(hub->Vertical, 0) << "a key still held counts once the controls are back";
}

TEST_F(Sources, GamePadDrivesLikeTheKeys) {
  in().setPadConnected(true);
  in().setPadAxis(eng::PadAxis::RightTrigger, 0.5f);
  in().setPadAxis(eng::PadAxis::LeftX, -0.6f);
  in().setPadAxis(eng::PadAxis::RightY, 0.7f);
  frames(1);
  // One frame is enough because the trigger value is not eased as a key is. It is scaled by the
  // same 1.112, so a half pull gives about 0.4496.
  EXPECT_NEAR(hub->Vertical, 0.5f / 1.112f, 1e-4f);
  EXPECT_NEAR(hub->Horizontal, -0.6f, 1e-4f);
  EXPECT_NEAR(hub->VerticalMassShift, 0.7f, 1e-4f);
  in().setPadAxis(eng::PadAxis::RightTrigger, 1);
  frames(1);
  EXPECT_EQ(hub->Vertical, 1) << "a fully pulled trigger is full power";
  in().setPadAxis(eng::PadAxis::RightTrigger, 0);
  in().setPadAxis(eng::PadAxis::LeftTrigger, 1);
  in().setPadButton(eng::PadButton::West, true);
  in().setPadButton(eng::PadButton::North, true);
  frames(1);
  EXPECT_EQ(hub->Vertical, -1);
  EXPECT_TRUE(hub->rearBrakeOn);
  EXPECT_TRUE(hub->ESPMode);
  frames(5);
  // The button has now been held for six frames, again an even number, so a toggle on each frame
  // would leave ESP off.
  EXPECT_TRUE(hub->ESPMode) << "held, the button toggles once";
}
