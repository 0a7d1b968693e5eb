// The replay viewer in the real "GamePlay" scene: while it is open only its own camera draws, whatever
// the scene had showing when it opened or turns on later, and it is the main camera that distant scenery
// follows; the run's cameras come back when it closes.
#include <memory>
#include <set>
#include <string>

#include "engine/render/Backdrop.h"
#include "engine/render/Camera.h"
#include "replay/ReplayViewer.h"
#include "tests/replay/ReplayTestRun.h"
#include "tests/scenes/SceneFixture.h"

namespace {
using ReplayViewerScene = SceneFixture;

std::set<std::string> drawingCameras(const eng::Scene& scene) {
  std::set<std::string> out;
  for (const auto& o : scene.objects())
    if (auto* c = o->isDestroyed() ? nullptr : o->get<eng::Camera>(); c && c->isActiveAndEnabled()) out.insert(o->name());
  return out;
}
}  // namespace

TEST_F(ReplayViewerScene, OnlyItsOwnCameraDrawsWhileItIsOpen) {
  // Opened over the showroom (as the command line does), and with the finish's camera turning on later.
  for (const std::string later : {"", "finalCam"}) {
    SCOPED_TRACE(later);
    eng::Scene& scene = open("GamePlay");
    auto* viewer = scene.findFirst<ReplayViewer>();
    ASSERT_NE(viewer, nullptr);
    Replay run = makeTestRun(3);
    run.header.courseHash = viewer->courseHash;
    run.header.vehicleIndex = 0;
    std::set<std::string> shown = drawingCameras(scene);
    ASSERT_FALSE(shown.empty());
    ASSERT_TRUE(viewer->open(std::make_shared<const Replay>(std::move(run))));
    if (!later.empty()) {
      named(later)->setActive(true);
      shown.insert(later);
    }
    // Far along the run's line from where it starts (and from the showroom).
    viewer->seek(2);
    engine.step(0.02f);
    EXPECT_EQ(drawingCameras(scene), std::set<std::string>{"ReplayCamera"});
    EXPECT_EQ(eng::Camera::main(scene), viewer->cameraObject->get<eng::Camera>());
    auto* backdrop = scene.findFirst<eng::Backdrop>();
    ASSERT_NE(backdrop, nullptr);
    const eng::Vec3 eye = viewer->cameraObject->transform().position(), hills = backdrop->transform().position();
    EXPECT_NEAR(hills.x, eye.x, 1.0f);
    EXPECT_NEAR(hills.z, eye.z, 1.0f);
    viewer->CloseViewer();
    engine.step(0.02f);
    EXPECT_EQ(drawingCameras(scene), shown);
  }
}
