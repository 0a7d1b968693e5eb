// Rect transform layout, canvas scaling and screen-to-local conversion, including where it fails.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/ui/UiLayout.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/engine/core/ExpectNear.h"

using namespace eng;

using eng::test::expectNear;

namespace {
struct UiLayout : test::UiFixture {
  std::optional<Vec2> local(Object& o, Vec2 screen, const Camera* cam = nullptr) {
    return screenPointToLocalPointInRectangle(*o.get<RectTransform>(), screen, cam);
  }
};

}  // namespace

TEST_F(UiLayout, AnchorsPivotAndSizeFollowTheParentAndTheScreen) {
  engine.app().setScreenSize(1920, 1080);  // 1.5 times the reference layout
  Object* corner = scene->createObject("Corner", canvas);
  corner->add<RectTransform>()->place({1, 1}, {-100, -50}, {200, 100});
  EXPECT_EQ(corner->get<RectTransform>()->rect(), (Rect{-100, -50, 200, 100}));
  expectNear(local(*corner, {1920 - 150, 1080 - 75}), {0, 0});
  expectNear(local(*corner, {1920 - 300, 1080 - 150}), {-100, -50});
  Object* inset = scene->createObject("Inset", canvas);
  RectTransform* rt = inset->add<RectTransform>();
  rt->stretch();
  rt->sizeDelta = {-40, -20};
  EXPECT_EQ(rt->size(), Vec2(1240, 700));
  // Matching the width on a wide screen scales by the width instead.
  engine.app().setScreenSize(2560, 720);
  EXPECT_NEAR(canvas->get<Canvas>()->scaleFactor({2560, 720}), 1.0f, 1e-5f);
  canvas->get<Canvas>()->matchWidthOrHeight = 0;
  EXPECT_NEAR(canvas->get<Canvas>()->scaleFactor({2560, 720}), 2.0f, 1e-5f);
  EXPECT_EQ(rt->size(), Vec2(1240, 340));
  // Expanding keeps the whole reference on screen: by height when wider, by width when narrower.
  canvas->get<Canvas>()->expand = true;
  for (auto [screen, scale] : {std::pair{Vec2(2560, 720), 1.0f}, {Vec2(1920, 1080), 1.5f}, {Vec2(1280, 1024), 1.0f},
                               {Vec2(1024, 768), 0.8f}})
    EXPECT_NEAR(canvas->get<Canvas>()->scaleFactor(screen), scale, 1e-5f) << screen.x << "x" << screen.y;
}

TEST_F(UiLayout, LocalPointsCountFromThePivot) {
  // A stick background whose pivot is its bottom-right corner, as the touch sticks use.
  Object* stick = scene->createObject("Stick", canvas);
  RectTransform* rt = stick->add<RectTransform>();
  rt->place({1, 0}, {-40, 40}, {200, 200});
  rt->pivot = {1, 0};
  const Vec2 pivotOnScreen(1280 - 40, 40);
  expectNear(local(*stick, pivotOnScreen + Vec2(-100, 100)), {-100, 100});
  expectNear(local(*stick, pivotOnScreen + Vec2(-200, 0)), {-200, 0});
  // Far outside the rectangle the conversion still works; the point is just outside.
  expectNear(local(*stick, {0, 700}), Vec2(0, 700) - pivotOnScreen);
  // Scaled and turned objects convert through their transform.
  stick->transform().setLocalScale({2, 2, 1});
  expectNear(local(*stick, pivotOnScreen + Vec2(-100, 100)), {-50, 50});
  stick->transform().setLocalScale({1, 1, 1});
  stick->transform().setLocalEulerAngles({0, 0, 90});
  expectNear(local(*stick, pivotOnScreen + Vec2(0, 30)), {30, 0});
}

TEST_F(UiLayout, ConversionFailsWhereNoPointOfThePlaneIsUnderThePixel) {
  Object* o = scene->createObject("Rect", canvas);
  o->add<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {200, 100});
  const Vec2 centre(640, 360);
  // Turned 60 degrees about y the rectangle is foreshortened but still meets the ray.
  o->transform().setLocalEulerAngles({0, 60, 0});
  expectNear(local(*o, centre + Vec2(25, 0)), {50, 0});
  struct Case {
    const char* what;
    Vec3 euler;
    Vec3 scale;
  };
  const Case failing[] = {{"edge-on", {0, 90, 0}, {1, 1, 1}},
                          {"edge-on about x", {90, 0, 0}, {1, 1, 1}},
                          {"zero scale", {0, 0, 0}, {0, 0, 1}},
                          {"flattened", {0, 0, 0}, {1, 0, 1}}};
  for (const Case& c : failing) {
    o->transform().setLocalEulerAngles(c.euler);
    o->transform().setLocalScale(c.scale);
    EXPECT_FALSE(local(*o, centre)) << c.what;
  }
  // Objects outside any canvas have no screen position.
  Object* loose = scene->createObject("Loose");
  loose->add<RectTransform>();
  EXPECT_FALSE(local(*loose, centre));
}

TEST_F(UiLayout, CameraCanvasesConvertThroughTheirCamera) {
  Object* camObject = scene->createObject("Camera");
  Camera* cam = camObject->add<Camera>();
  Canvas* c = canvas->get<Canvas>();
  c->renderMode = Canvas::RenderMode::ScreenSpaceCamera;
  c->worldCamera = cam;
  c->planeDistance = 5;
  Object* o = scene->createObject("Rect", canvas);
  o->add<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {200, 100});
  // The canvas fills the camera's view, so its units still match the reference layout on screen.
  expectNear(local(*o, {640, 360}), {0, 0}, 1e-2f);
  expectNear(local(*o, {740, 410}), {100, 50}, 1e-2f);
  // A canvas behind its camera is never under a pixel.
  c->planeDistance = -5;
  EXPECT_FALSE(local(*o, {640, 360}));
}
