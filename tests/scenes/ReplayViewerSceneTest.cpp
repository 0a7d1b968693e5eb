// The replay viewer in the real "GamePlay" scene: while it is open only its own camera draws, whatever
// the scene had showing when it opened or turns on later, and it is the main camera that distant scenery
// follows; the run's cameras come back when it closes.
#include <memory>
#include <set>
#include <string>

#include "engine/render/Backdrop.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiLayout.h"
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

// The test run, as if driven on the viewer's own course with the first vehicle.
Replay runFor(const ReplayViewer& viewer) {
  Replay run = makeTestRun(3);
  run.header.courseHash = viewer.courseHash;
  run.header.vehicleIndex = 0;
  return run;
}
}  // namespace

TEST_F(ReplayViewerScene, OnlyItsOwnCameraDrawsWhileItIsOpen) {
  // Opened over the showroom (as the command line does), and with the finish's camera turning on later.
  for (const std::string later : {"", "finalCam"}) {
    SCOPED_TRACE(later);
    eng::Scene& scene = open("GamePlay");
    auto* viewer = scene.findFirst<ReplayViewer>();
    ASSERT_NE(viewer, nullptr);
    Replay run = runFor(*viewer);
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

// Events of one frame (the spikes and the fireball they light) get marks that all show on the scrub bar;
// a mark of another frame stays where its own frame is.
TEST_F(ReplayViewerScene, MarksOfOneFrameStandSideBySide) {
  engine.app().setScreenSize(1280, 720);
  eng::Scene& scene = open("GamePlay");
  auto* viewer = scene.findFirst<ReplayViewer>();
  ASSERT_NE(viewer, nullptr);
  Replay run = runFor(*viewer);
  const std::uint32_t last = std::uint32_t(run.frameCount() - 1);
  run.events = {{10, "pickup Coin3"}, {100, "spikes"}, {100, "fireball"}, {100, "fail"}, {last, "finish"}};
  ASSERT_TRUE(viewer->open(std::make_shared<const Replay>(std::move(run))));
  engine.step(0.02f);
  std::vector<eng::Rect> marks;
  for (const eng::Object* mark : viewer->eventMarks) {
    if (!mark->activeInHierarchy()) continue;
    const auto p = eng::placementOf(*mark, {1280, 720});
    ASSERT_TRUE(p);
    const eng::Vec4 lo = p->toWorld * eng::Vec4(p->rect.x, p->rect.y, 0, 1), hi = p->toWorld * eng::Vec4(p->rect.xMax(), p->rect.yMax(), 0, 1);
    marks.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
  }
  ASSERT_EQ(marks.size(), 5u);
  for (std::size_t a = 0; a < marks.size(); ++a)
    for (std::size_t b = a + 1; b < marks.size(); ++b)
      EXPECT_TRUE(marks[a].xMax() <= marks[b].x || marks[b].xMax() <= marks[a].x) << "mark " << a << " covers mark " << b;
  // The middle one of three stands on its frame.
  EXPECT_NEAR(marks[2].center().x, (marks[1].center().x + marks[3].center().x) / 2, 0.5f);
  EXPECT_LT(marks[0].xMax(), marks[1].x);
}
