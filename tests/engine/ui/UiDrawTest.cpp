// What the UI puts on screen: frames, state looks, fills, text, and how few draw calls a screen takes.
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSkin.h"
#include "tests/engine/render/OffscreenEngine.h"
#include "tests/engine/ui/UiFixture.h"

using namespace eng;

namespace {
struct UiDraw : test::OffscreenEngine {
  Scene* scene = nullptr;
  Object* canvas = nullptr;
  void SetUp() override {
    OffscreenEngine::SetUp();
    installUi(engine);
    scene = &engine.loadEmptyScene("UI");
    scene->finishBuild();
    // The offscreen surface is 320 x 180: lay out at that size, one unit a pixel.
    canvas = UiBuilder::canvas(*scene, {.referenceResolution = {320, 180}});
  }
  static float brightness(Vec4 c) { return (c.r + c.g + c.b) / 3; }
};
}  // namespace

TEST_F(UiDraw, FramesTakeTheirColoursAndTextIsDrawn) {
  GL_OR_SKIP();
  UiBuilder::panel(*canvas, {.place = {{0, 0}, {80, 90}, {140, 160}}, .color = {0, 0, 1, 1}, .plain = true});
  UiBuilder::button(*canvas, {.name = "Go", .label = "GO", .place = {{0, 0}, {240, 90}, {140, 70}},
                              .color = {1, 0.5f, 0, 1}, .fontSize = 28});
  const CapturedImage img = draw();
  const Vec4 panel = pixel(img, 80, 90);
  EXPECT_NEAR(panel.b, 1, 0.01f);
  EXPECT_NEAR(panel.r, 0, 0.01f);
  // The button's face, away from its label, is orange shaded a little towards the bottom.
  const Vec4 face = pixel(img, 190, 100), lower = pixel(img, 190, 66);
  EXPECT_GT(face.r, 0.8f);
  EXPECT_NEAR(face.g / face.r, 0.5f, 0.1f);
  EXPECT_LT(face.b, 0.1f);
  EXPECT_LT(lower.r, face.r);
  // The label puts white letters on the face.
  int white = 0;
  for (int y = 75; y < 105; ++y)
    for (int x = 215; x < 265; ++x) white += brightness(pixel(img, x, y)) > 0.9f;
  EXPECT_GT(white, 30);
}

TEST_F(UiDraw, PressedAndDisabledButtonsLookIt) {
  GL_OR_SKIP();
  Object* o = UiBuilder::button(*canvas, {.place = {{0, 0}, {160, 90}, {200, 80}}, .color = {0.2f, 0.8f, 0.3f, 1}});
  Button* b = o->get<Button>();
  const float normal = brightness(pixel(draw(), 100, 100));
  b->pressed = true;
  const float pressed = brightness(pixel(draw(), 100, 100));
  b->pressed = false;
  b->interactable = false;
  const Vec4 disabled = pixel(draw(), 100, 100);
  EXPECT_LT(pressed, normal * 0.9f);
  EXPECT_LT(brightness(disabled), normal * 0.8f);
  // Disabled goes towards grey: the green stands out less.
  EXPECT_LT(disabled.g - disabled.r, 0.8f * (0.8f - 0.2f));
}

TEST_F(UiDraw, FillsCutImagesBySliderValueAndByAngle) {
  GL_OR_SKIP();
  UiBuilder::slider(*canvas, {.place = {{0, 0}, {160, 40}, {240, 30}}, .value = 0.5f, .handle = false,
                              .trackColor = {0, 0, 0, 1}, .fillColor = {0, 1, 0, 1}});
  UiBuilder::image(*canvas, {.name = "Dial", .place = {{0, 0}, {160, 120}, {80, 80}}, .color = {1, 0, 0, 1},
                             .preserveAspect = false, .fillMethod = Image::FillMethod::Radial360, .fillAmount = 0.25f});
  scene->findAny("Dial")->get<Image>()->fillOrigin = 2;  // from the top, clockwise
  const CapturedImage img = draw();
  EXPECT_GT(pixel(img, 100, 40).g, 0.6f);  // filled half
  EXPECT_LT(pixel(img, 220, 40).g, 0.2f);  // empty half shows the track
  EXPECT_GT(pixel(img, 180, 140).r, 0.9f);  // top-right quarter of the dial
  EXPECT_LT(pixel(img, 140, 140).r, 0.2f);
  EXPECT_LT(pixel(img, 180, 100).r, 0.2f);
}

TEST_F(UiDraw, AScreenOfWidgetsTakesOneOrTwoDrawCalls) {
  GL_OR_SKIP();
  for (int i = 0; i < 20; ++i) {
    const Vec2 at(20.0f + float(i % 5) * 60, 20.0f + float(i / 5) * 40);
    UiBuilder::button(*canvas, {.label = std::to_string(i), .icon = Icon::Star, .place = {{0, 0}, at, {56, 36}}, .fontSize = 12});
  }
  UiBuilder::slider(*canvas, {.place = {{0.5f, 1}, {0, -10}, {200, 14}}, .value = 0.3f});
  const CapturedImage img = draw();
  EXPECT_LE(window->renderer().lastFrame().drawCalls, 2);
  // And all of it is on screen: each button's face, beside its label, is not the background.
  const Vec4 background = pixel(img, 310, 5);
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    const Vec4 face = pixel(img, 20 + (i % 5) * 60 + 16, 20 + (i / 5) * 40);
    EXPECT_GT(glm::length(Vec3(face) - Vec3(background)), 0.15f);
  }
}
