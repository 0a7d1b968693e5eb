// Camera matrices and screen conversions, the main camera, and culling volumes.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderWorld.h"

using namespace eng;

namespace {
// Checks a camera's screen and world conversions, the lookup of the main camera and the frustum
// taken from the view-projection matrix. Each test gets a fresh engine with a 1280 by 720 screen
// and one camera tagged MainCamera. That camera starts away from the origin and turned, so a
// conversion that lost its position or rotation would fail; tests needing simple axes reset the
// pose first.
struct CameraTest : ::testing::Test {
  Engine engine;
  Scene* scene = nullptr;
  Camera* cam = nullptr;
  void SetUp() override {
    engine.app().setScreenSize(1280, 720);
    scene = &engine.loadEmptyScene();
    Object* o = scene->createObject("Cam");
    o->setTag("MainCamera");
    cam = o->add<Camera>();
    o->transform().setPosition({1, 2, 3});
    o->transform().setEulerAngles({10, 30, 0});
    scene->finishBuild();
  }
};
}  // namespace

TEST_F(CameraTest, ScreenPointsAndWorldPointsConvertBothWays) {
  // The screen point's z is the distance along the forward axis in world units, here 10, and
  // screenToWorldPoint needs it to find the way back.
  const Vec3 ahead = cam->transform().position() + cam->transform().forward() * 10.0f;
  const Vec3 s = cam->worldToScreenPoint(ahead);
  EXPECT_NEAR(s.x, 640, 1e-2f);
  EXPECT_NEAR(s.y, 360, 1e-2f);
  EXPECT_NEAR(s.z, 10, 1e-3f);
  const Ray ray = cam->screenPointToRay({640, 360});
  EXPECT_LT(glm::length(ray.direction - cam->transform().forward()), 1e-4f);
  for (Vec3 p : {Vec3(4, 1, 9), Vec3(-3, 5, 20), Vec3(1, 2, 4)}) {
    const Vec3 sp = cam->worldToScreenPoint(p);
    EXPECT_LT(glm::length(cam->screenToWorldPoint(sp) - p), 1e-2f);
  }
  // The top edge of the screen is half the vertical field of view above the forward axis.
  cam->transform().setEulerAngles({0, 0, 0});
  // At depth 10, 30 degrees up is tan(30°) * 10 = 5.77 units, which meets y = 720 only while the
  // default vertical field of view is 60 degrees.
  const Vec3 top = cam->transform().position() + Vec3(0, std::tan(glm::radians(30.0f)) * 10, 10);
  EXPECT_NEAR(cam->worldToScreenPoint(top).y, 720, 0.05f);
  // A point behind the camera reports a negative depth.
  EXPECT_LT(cam->worldToScreenPoint(cam->transform().position() - Vec3(0, 0, 5)).z, 0);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  Object* other = scene->createObject("Other");
  other->add<Camera>();
  EXPECT_EQ(Camera::main(*scene), cam);
  cam->setEnabled(false);
  // The other camera is enabled but untagged, so it does not stand in.
  EXPECT_EQ(Camera::main(*scene), nullptr);
  other->setTag("MainCamera");
  EXPECT_EQ(Camera::main(*scene), other->get<Camera>());
  cam->setEnabled(true);
  // Both are tagged now; the earlier camera wins again although it was enabled last.
  EXPECT_EQ(Camera::main(*scene), cam);
  EXPECT_EQ(scene->system<RenderWorld>().cameras().size(), 2u);
  other->setActive(false);
  EXPECT_EQ(scene->system<RenderWorld>().cameras().size(), 1u);
}

TEST_F(CameraTest, FrustumKeepsWhatTheCameraCanSee) {
  cam->transform().setPosition({0, 0, 0});
  cam->transform().setEulerAngles({0, 0, 0});
  const Frustum f(cam->viewProjectionMatrix());
  auto box = [](Vec3 c) {
    Bounds b;
    b.encapsulate(c - Vec3(0.5f));
    b.encapsulate(c + Vec3(0.5f));
    return b;
  };
  EXPECT_TRUE(f.intersects(box({0, 0, 10})));
  EXPECT_FALSE(f.intersects(box({0, 0, -10})));
  EXPECT_FALSE(f.intersects(box({50, 0, 10})));
  // Passes only while the far plane lies nearer than the box's front face at z = 1999.5.
  EXPECT_FALSE(f.intersects(box({0, 0, 2000})));
  EXPECT_TRUE(f.intersects(box({6, 0, 10})));  // straddling the right edge
}
