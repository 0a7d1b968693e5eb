// The immediate-mode GUI: the transform turned about a pivot, saved and restored, the tint colour, the
// frame's command list, and what the pass draws.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiModule.h"
#include "engine/image/Texture.h"
#include "tests/engine/render/OffscreenEngine.h"
#include "tests/engine/core/ExpectNear.h"

using namespace eng;

using eng::test::expectNear;

namespace {
// Records GUI calls, then checks them as a command list and as drawn pixels. The Gui functions
// work on shared static state (matrix, tint and commands) that beginFrame() resets, so the tests
// open a frame before they rely on it. With installGui() in place, each engine step calls onGUI,
// where Readout draws a red box turned by its degrees. GuiDraw renders that frame off screen and
// samples points inside and outside the box.
struct Readout : Behaviour {
  std::string_view typeName() const override { return "Readout"; }
  int passes = 0;
  float degrees = 0;
  void onGUI() override {
    ++passes;
    const Rect r{60, 70, 200, 40};
    const Mat4 saved = Gui::matrix();
    Gui::rotateAroundPivot(degrees, r.center());
    GuiStyle style = GuiStyle::box();
    style.background = {1, 0, 0, 1};
    Gui::box(r, "", style);
    // The turn is added to the current matrix, so without this it would carry over to whatever
    // draws later in the same pass.
    Gui::setMatrix(saved);
  }
};
}  // namespace

TEST(GuiTransform, TurnsAboutThePivotClockwiseOnScreenAndRestores) {
  Gui::beginFrame(800, 600);
  const Vec2 pivot(100, 100);
  const Mat4 saved = Gui::matrix();
  Gui::rotateAroundPivot(90, pivot);
  expectNear(Gui::transformPoint(pivot), pivot);
  // Screen y grows downwards, so a clockwise quarter turn takes an offset of (10, 0) to (0, 10).
  expectNear(Gui::transformPoint(pivot + Vec2(10, 0)), pivot + Vec2(0, 10));  // right turns to down
  expectNear(Gui::transformPoint(pivot + Vec2(0, -10)), pivot + Vec2(10, 0));  // up turns to right
  Gui::label({0, 0, 10, 10}, "turned");
  Gui::setMatrix(saved);
  Gui::label({0, 0, 10, 10}, "straight");
  // Turns add up, each about its own pivot.
  Gui::rotateAroundPivot(45, pivot);
  Gui::rotateAroundPivot(45, pivot);
  expectNear(Gui::transformPoint(pivot + Vec2(10, 0)), pivot + Vec2(0, 10));
  Gui::setMatrix(saved);
  Gui::rotateAroundPivot(180, {0, 0});
  Gui::rotateAroundPivot(-90, {10, 0});
  // The later turn works on the result of the earlier one. The half turn leaves (0, 0) in place,
  // then the offset (-10, 0) from the second pivot turns to (0, 10), giving (10, 10). The other
  // order would give (-10, -10).
  expectNear(Gui::transformPoint({0, 0}), {10, 10});
  const auto& cmds = Gui::commands();
  ASSERT_EQ(cmds.size(), 2u);
  // A command keeps the matrix in force when it was recorded; restoring the matrix afterwards did
  // not straighten the first label.
  expectNear(Vec2(cmds[0].matrix * Vec4(pivot + Vec2(10, 0), 0, 1)), pivot + Vec2(0, 10));
  EXPECT_EQ(cmds[1].matrix, Mat4(1.0f));
  Gui::endFrame();
}

TEST(GuiFrame, RecordsCallsWithTheirTintOnlyInsideAFrame) {
  // Gui state outlives a test, so any frame still open is closed first; the label that follows
  // must then be dropped.
  Gui::endFrame();
  Gui::label({0, 0, 10, 10}, "lost");
  Gui::beginFrame(640, 480);
  EXPECT_TRUE(Gui::commands().empty());
  EXPECT_EQ(Gui::screenWidth(), 640);
  EXPECT_EQ(Gui::screenHeight(), 480);
  Gui::setColor({0, 1, 0, 1});
  GuiStyle big = GuiStyle::label();
  big.fontSize = 40;
  Gui::label({1, 2, 3, 4}, "speed", big);
  Gui::setColor({1, 0, 0, 1});
  Gui::box({0, 0, 5, 5}, "ESP");
  Gui::drawTexture({0, 0, 5, 5}, nullptr);  // nothing to draw
  ASSERT_EQ(Gui::commands().size(), 2u);
  EXPECT_EQ(Gui::commands()[0].kind, GuiCommand::Kind::Label);
  // The tint is stored with each command, so the later change to red leaves this one green.
  EXPECT_EQ(Gui::commands()[0].color, Vec4(0, 1, 0, 1));
  EXPECT_EQ(Gui::commands()[0].style.fontSize, 40);
  EXPECT_EQ(Gui::commands()[1].kind, GuiCommand::Kind::Box);
  EXPECT_EQ(Gui::commands()[1].color, Vec4(1, 0, 0, 1));
  // A new frame starts white and straight.
  Gui::rotateAroundPivot(30, {5, 5});
  Gui::beginFrame(640, 480);
  EXPECT_EQ(Gui::color(), Vec4(1));
  EXPECT_EQ(Gui::matrix(), Mat4(1.0f));
  EXPECT_TRUE(Gui::commands().empty());
  Gui::endFrame();
}

TEST(GuiPass, RunsEveryFrameWithoutAScreen) {
  Engine engine;
  installGui(engine);
  Scene& scene = engine.loadEmptyScene();
  Readout* r = scene.createObject("Readout")->add<Readout>();
  scene.finishBuild();
  engine.step(0.02f);
  engine.step(0.02f);
  EXPECT_EQ(r->passes, 2);
  EXPECT_EQ(Gui::commands().size(), 1u);  // this frame's, not both frames'
}

namespace {
struct GuiDraw : test::OffscreenEngine {
  Readout* readout = nullptr;
  void SetUp() override {
    OffscreenEngine::SetUp();
    installGui(engine);
    Scene& scene = engine.loadEmptyScene();
    readout = scene.createObject("Readout")->add<Readout>();
    scene.finishBuild();
  }
  // GUI coordinates start top-left; the picture's rows start at the bottom.
  Vec4 at(const CapturedImage& img, int x, int y) { return pixel(img, x, img.height - 1 - y); }
  bool red(Vec4 c) { return c.r > 0.6f && c.g < 0.2f; }
  CapturedImage frame() {
    // The step must come first: it runs onGUI and records the commands that draw() then renders.
    engine.step(0.02f);
    return draw();
  }
};
}  // namespace

TEST_F(GuiDraw, ABoxTurnedAboutItsCentreIsDrawnTurned) {
  GL_OR_SKIP();
  // The box is 200 x 40 round (160, 90).
  CapturedImage img = frame();
  // Unturned, the box covers x 60 to 260 and y 70 to 110, so (240, 90) is inside and (160, 20) is
  // outside. A quarter turn makes that x 140 to 180 and y -10 to 190, which swaps the two.
  EXPECT_TRUE(red(at(img, 160, 90)));
  EXPECT_TRUE(red(at(img, 240, 90)));
  EXPECT_FALSE(red(at(img, 160, 20)));
  // Read by onGUI, so it shows only after the next frame().
  readout->degrees = 90;
  img = frame();
  EXPECT_TRUE(red(at(img, 160, 90)));
  EXPECT_FALSE(red(at(img, 240, 90)));
  EXPECT_TRUE(red(at(img, 160, 20)));
  EXPECT_TRUE(red(at(img, 160, 160)));
  // Turned by 45 degrees clockwise its right end goes down the screen.
  readout->degrees = 45;
  img = frame();
  // The offset (55, 55) is about 78 long and lies along the turned box, within its half length of
  // 100. The mirrored point below lies as far out across it, beyond the half height of 20.
  EXPECT_TRUE(red(at(img, 160 + 55, 90 + 55)));
  EXPECT_FALSE(red(at(img, 160 + 55, 90 - 55)));
}

TEST_F(GuiDraw, LabelsAndTexturesAreTintedWithTheGuiColour) {
  GL_OR_SKIP();
  struct Painter : Behaviour {
    std::string_view typeName() const override { return "Painter"; }
    std::shared_ptr<Texture> white = Texture::create(2, 2);
    Painter() { white->fill({1, 1, 1, 1}); }
    void onGUI() override {
      Gui::setColor({0, 0, 1, 1});
      Gui::drawTexture({10, 10, 60, 60}, white);
      Gui::setColor({1, 1, 0, 1});
      GuiStyle s = GuiStyle::label();
      s.fontSize = 40;
      Gui::label({100, 10, 200, 60}, "W W W", s);
    }
  };
  // Keeps the red box out of the picture, so only Painter draws.
  readout->setEnabled(false);
  readout->object().add<Painter>();
  const CapturedImage img = frame();
  // The texture is plain white, so the drawn pixel equals the tint exactly.
  EXPECT_EQ(at(img, 40, 40), Vec4(0, 0, 1, 1));
  int yellow = 0;
  for (int y = 10; y < 70; ++y)
    for (int x = 100; x < 300; ++x) {
      const Vec4 c = at(img, x, y);
      // The comparison adds 0 or 1. Which pixels the letters cover depends on the font, so yellow
      // ones are counted over the whole label area.
      yellow += c.r > 0.9f && c.g > 0.9f && c.b < 0.2f;
    }
  EXPECT_GT(yellow, 100);
}
