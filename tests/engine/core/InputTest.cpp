// Keyboard edges and the smoothed axes.
#include <gtest/gtest.h>

#include "engine/core/Input.h"

using eng::Input;
using eng::Key;

// Drives an Input by hand, with no window behind it. Key, pointer, wheel and text calls stand for
// events within a frame, beginFrame starts the next frame and clears what lasts only one, and
// updateAxes moves the smoothed axes by the time given. The order of these calls is what the tests
// are about.
TEST(Input, KeyEdgesLastOneFrame) {
  Input in;
  in.setKey(Key::Space, true);
  EXPECT_TRUE(in.getKey(Key::Space));
  EXPECT_TRUE(in.getKeyDown(Key::Space));
  in.beginFrame();
  EXPECT_FALSE(in.getKeyDown(Key::Space));
  in.setKey(Key::Space, false);
  EXPECT_TRUE(in.getKeyUp(Key::Space));
  EXPECT_FALSE(in.getKey(Key::Space));
}

TEST(Input, AxesMoveThreePerSecondAndSnapToZeroOnReversal) {
  Input in;
  in.setKey(Key::Right, true);
  in.updateAxes(0.1f);
  EXPECT_NEAR(in.getAxis("Horizontal"), 0.3f, 1e-5);
  // 0.3 + 3 x 0.5 would be 1.8, so the axis stops at 1.
  in.updateAxes(0.5f);
  EXPECT_EQ(in.getAxis("Horizontal"), 1.0f);
  in.setKey(Key::Right, false);
  in.setKey(Key::A, true);
  // Without the snap to zero, the axis would only have come down from 1 to 0.7.
  in.updateAxes(0.1f);
  EXPECT_NEAR(in.getAxis("Horizontal"), -0.3f, 1e-5) << "reversing starts from zero";
  in.setKey(Key::A, false);
  // With no key held it falls back at the same rate, from -0.3 to -0.15, and then stops at zero
  // without overshooting.
  in.updateAxes(0.05f);
  EXPECT_NEAR(in.getAxis("Horizontal"), -0.15f, 1e-5);
  in.updateAxes(1.0f);
  EXPECT_EQ(in.getAxis("Horizontal"), 0.0f);
  in.setKey(Key::W, true);
  in.updateAxes(1.0f);
  EXPECT_EQ(in.getAxis("Vertical"), 1.0f);
  EXPECT_EQ(in.getAxisRaw("Vertical"), 1.0f);
  EXPECT_EQ(in.getAxis("Sideways"), 0.0f);
}

TEST(Input, TouchesFollowDownMoveUp) {
  Input in;
  in.pointer(eng::PointerEvent::Type::Down, 1, {10, 20});
  in.pointer(eng::PointerEvent::Type::Down, 2, {30, 40});
  in.pointer(eng::PointerEvent::Type::Move, 1, {15, 25});
  ASSERT_EQ(in.touches().size(), 2u);
  EXPECT_EQ(in.touches()[0].position, eng::Vec2(15, 25));
  in.pointer(eng::PointerEvent::Type::Up, 1, {15, 25});
  EXPECT_EQ(in.touches().size(), 1u);
  // Lifting a finger removes its touch at once, but all four events stay queued until beginFrame.
  EXPECT_EQ(in.pointerEvents().size(), 4u);
  in.beginFrame();
  EXPECT_TRUE(in.pointerEvents().empty());
}

TEST(Input, KeyNamesRoundTrip) {
  for (int k = 0; k < int(Key::Count); ++k) EXPECT_EQ(eng::keyFromName(eng::keyName(Key(k))), Key(k));
  // The enum's own spelling is not the key's name, so it finds nothing.
  EXPECT_FALSE(eng::keyFromName("Space"));
}

TEST(Input, WheelAndTypedTextLastOneFrameAndEitherCtrlCounts) {
  Input in;
  in.addScroll(1);
  in.addScroll(2);
  in.addTypedText("Lo");
  in.addTypedText("op");
  EXPECT_EQ(in.scroll(), 3) << "notches of one frame add up";
  EXPECT_EQ(in.typedText(), "Loop");
  in.beginFrame();
  EXPECT_EQ(in.scroll(), 0);
  EXPECT_EQ(in.typedText(), "");
  for (Key ctrl : {Key::LCtrl, Key::RCtrl}) {
    // On the second pass this also shows that letting go of the left key cleared the state.
    EXPECT_FALSE(in.ctrl());
    in.setKey(ctrl, true);
    EXPECT_TRUE(in.ctrl()) << eng::keyName(ctrl);
    in.setKey(ctrl, false);
  }
  // Ctrl let go in the same frame as the key it went with still makes a shortcut; the key alone does not.
  in.beginFrame();
  in.setKey(Key::LCtrl, true);
  in.setKey(Key::Y, true);
  in.setKey(Key::Y, false);
  in.setKey(Key::LCtrl, false);
  EXPECT_TRUE(in.getShortcutDown(Key::Y));
  in.beginFrame();
  in.setKey(Key::Z, true);
  // The Ctrl press of the frame before must not carry over to this key.
  EXPECT_FALSE(in.getShortcutDown(Key::Z));
}
