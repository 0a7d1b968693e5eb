// Rotators, the icon switch, the frame-time readout and the water surface.
#include "engine/core/Engine.h"
#include "engine/gui/Gui.h"
#include "level/FinishCameraAim.h"
#include "level/FpsReadoutKey.h"
#include "level/IconEnableAndDisable.h"
#include "level/RoatateOuter.h"
#include "level/RotataionFlag.h"
#include "level/TubeRotation.h"
#include "level/TubeRotation1.h"
#include "level/WaterInterface.h"
#include "level/WaterLine.h"
#include "level/WaterParticle.h"
#include "level/fpsDisplay.h"
#include "level/rotataion.h"
#include "tests/level/LevelTestKit.h"

namespace {
using Small = LevelKit;

/// The local rotation after n frames, as the rotation one frame's step applied n times.
eng::Quat expected(eng::Vec3 stepDegrees, int n) {
  // Starts at the identity, w first. Multiplying each step on the right compounds the turns about
  // the object's own axes.
  eng::Quat q{1, 0, 0, 0};
  for (int i = 0; i < n; ++i) q = q * eng::quatFromEuler(stepDegrees);
  return q;
}
}  // namespace

// The rotators share one scene and the same ten frames: one in start, one long step and eight
// more. At 2.5 degrees a frame the first ends at 25 degrees about z; a turn scaled by delta time
// would end elsewhere.
TEST_F(Small, RotatorsTurnAFixedStepPerFrameWhateverTheTimeScale) {
  struct Case {
    const char* name;
    eng::Vec3 step;
  };
  eng::Object* outer = make("RoatateOuter");
  outer->add<RoatateOuter>()->speed = 2.5f;
  eng::Object* back = make("Backwards");
  back->add<RoatateOuter>()->speed = -2.5f;
  eng::Object* still = make("Still");
  still->add<RoatateOuter>()->speed = 0;
  make("RotataionFlag")->add<RotataionFlag>();
  make("rotataion")->add<rotataion>();
  make("TubeRotation")->add<TubeRotation>();
  make("TubeRotation1")->add<TubeRotation1>();
  start();  // one frame
  engine.time().setTimeScale(0.3f);
  engine.step(0.05f);  // a long, slow frame turns as far as a short one
  frames(8);
  for (const Case c : {Case{"RoatateOuter", {0, 0, 2.5f}}, {"Backwards", {0, 0, -2.5f}}, {"Still", {0, 0, 0}},
                       {"RotataionFlag", {0, -2, 0}}, {"rotataion", {1, 0, 0}}, {"TubeRotation", {1, 0, 0}},
                       {"TubeRotation1", {0, 0, 1}}}) {
    const eng::Quat q = scene->findAny(c.name)->transform().localRotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. The limit
    // allows about half a degree, so a single missed or extra 1-degree step fails.
    EXPECT_GT(std::abs(glm::dot(q, expected(c.step, 10))), 0.99999f) << c.name;
  }
}

TEST_F(Small, RotatorsTurnAboutTheirOwnAxes) {
  eng::Object* tube = make("Tube");
  tube->transform().setLocalEulerAngles({0, 90, 0});
  tube->add<TubeRotation>();
  start();
  frames(89);  // 90 frames in all: a quarter turn about the tube's own x, which points along world -z
  const eng::Vec3 up = tube->transform().up();
  EXPECT_NEAR(up.y, 0, 1e-3);
  // A turn about the world's x instead would tip the up vector along z and leave up.x at 0.
  EXPECT_NEAR(std::abs(up.x), 1, 1e-3);
}

TEST_F(Small, IconHidesWhileItsObjectIsActive) {
  eng::Object* icon = make("icon");
  eng::Object* owner = make("Owner", false);
  owner->add<IconEnableAndDisable>()->icon = icon;
  start();
  EXPECT_TRUE(icon->activeSelf());
  // No frame runs between these switches and their checks, so the icon has to change within
  // setActive itself.
  owner->setActive(true);
  EXPECT_FALSE(icon->activeSelf());
  icon->setActive(false);
  owner->setActive(false);
  EXPECT_TRUE(icon->activeSelf()) << "shown again even if it was hidden for another reason";
}

TEST_F(Small, ReadoutFormatsMillisecondsAndWholeFramesPerSecond) {
  struct Case {
    float seconds;
    const char* text;
  };
  // The rate is rounded to a whole number: 1 / 0.0166 is 60.2 and reads 60. A frame time of zero
  // has to give 0 fps instead of dividing by it.
  for (const Case c : {Case{1.0f / 60, "16.7 ms (60 fps)"}, {1.0f / 30, "33.3 ms (30 fps)"}, {0.0025f, "2.5 ms (400 fps)"},
                       {0.0166f, "16.6 ms (60 fps)"}, {0.005f / 3, "1.7 ms (600 fps)"}, {0, "0.0 ms (0 fps)"}})
    EXPECT_EQ(fpsDisplay::readout(c.seconds), c.text) << c.seconds;
}

TEST_F(Small, ReadoutAveragesFromZeroAndDrawsAtTheTopLeft) {
  auto* fps = make("fps")->add<fpsDisplay>();
  start();  // first frame: a tenth of 0.02
  EXPECT_NEAR(fps->smoothedFrameTime(), 0.002f, 1e-6);
  // Each frame closes a tenth of the gap to the current frame time, so 0.9^n of the gap is left
  // after n frames; 200 frames leave far less than the tolerance.
  frames(200);
  EXPECT_NEAR(fps->smoothedFrameTime(), 0.02f, 1e-5);
  engine.time().setTimeScale(0.3f);
  frames(200);
  EXPECT_NEAR(fps->smoothedFrameTime(), 0.006f, 1e-5) << "the scaled frame time";

  eng::Gui::beginFrame(1280, 720);
  scene->gui();
  eng::Gui::endFrame();
  const auto& calls = eng::Gui::commands();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rect.x, 0);
  EXPECT_EQ(calls[0].rect.y, 0);
  EXPECT_EQ(calls[0].rect.width, 1280);
  EXPECT_EQ(calls[0].rect.height, 14) << "(2 × 720) / 100";
  EXPECT_EQ(calls[0].style.fontSize, 72) << "(2 × 720) / 20";
  EXPECT_EQ(calls[0].style.alignment, eng::TextAlign::UpperLeft);
  EXPECT_EQ(calls[0].text, "6.0 ms (167 fps)");
}

TEST_F(Small, WaterIsAFlatPlaneAtItsObjectsHeight) {
  eng::Object* water = make("Water");
  water->transform().setPosition({5, -3.5f, 9});
  auto* w = water->add<WaterInterface>();
  start();
  EXPECT_FLOAT_EQ(w->GetWaterHeightAtLocation(0, 0), -3.5f);
  EXPECT_FLOAT_EQ(w->GetWaterHeightAtLocation(1e4f, -1e4f), -3.5f);
  const WaterLine line({1, 2, 3}, {4, 5, 6}, nullptr);
  // p1 holds the second constructor argument, not the first.
  EXPECT_EQ(line.p1, eng::Vec3(4, 5, 6));
  const WaterParticle p;
  EXPECT_EQ(p.go, nullptr);
  EXPECT_EQ(p.timeToLive, 0);
}

TEST_F(Small, TheTKeyShowsTheReadoutSmallUnderTheSettingsButton) {
  eng::Object* readout = make("fpsDisplay", false);
  auto* place = readout->add<GuiPlacement>();
  place->offset = {0.03f, 0.19f};
  place->scale = 0.33f;
  readout->add<fpsDisplay>();
  // The order of the components matters: the first placement sets the matrix, the readout draws
  // with it, and this second one, linked through opener, puts the matrix back for whatever draws
  // next.
  readout->add<GuiPlacement>()->opener = place;
  make("Keys")->add<FpsReadoutKey>()->readout = readout;
  start();
  engine.input().setKey(eng::Key::T, true);
  frames(1);
  // The key is let go for a frame so that setting it again further down counts as a new press.
  engine.input().setKey(eng::Key::T, false);
  frames(1);
  ASSERT_TRUE(readout->activeSelf());

  eng::Gui::beginFrame(1280, 720);
  scene->gui();
  const eng::Mat4 after = eng::Gui::matrix();
  eng::Gui::endFrame();
  ASSERT_EQ(eng::Gui::commands().size(), 1u);
  const eng::Mat4& m = eng::Gui::commands()[0].matrix;
  EXPECT_NEAR(m[0][0], 0.33f, 1e-6);
  // Both offsets are shares of the screen height: 0.03 × 720 is 21.6 pixels across and 0.19 × 720
  // is 136.8 down. Taking x from the width would give 38.4.
  EXPECT_NEAR(m[3][0], 0.03f * 720, 1e-3);
  EXPECT_NEAR(m[3][1], 0.19f * 720, 1e-3);
  EXPECT_EQ(after, eng::Mat4(1.0f)) << "what follows is drawn as before";

  engine.input().setKey(eng::Key::T, true);
  frames(1);
  EXPECT_FALSE(readout->activeSelf());
}

TEST_F(Small, TheFinishCameraTurnsToTheVehicleWithTheBodyNotItsEntryObject) {
  eng::Object* entry = make("CarModle[12]");
  // The entry object and the vehicle's root both carry the tag, so the tag alone can't pick the
  // target; the root is the one with a rigidbody.
  entry->setTag("Player");
  entry->transform().setPosition({-50, 0, 0});
  eng::Rigidbody* bike = vehicle({0, 0, 40});
  bike->object().setParent(entry);
  eng::Object* cam = make("finalCam", false);
  auto* aim = cam->add<FinishCameraAim>();
  // Without a raised look point the camera aims at the body's position itself, which is what
  // towards() measures.
  aim->lookHeight = 0;
  start();
  cam->setActive(true);
  // The cosine of the angle between the camera's forward and the body: 1 is dead on, and 0.9999 is
  // within about 0.8 degrees.
  const auto towards = [&] {
    return glm::dot(cam->transform().forward(), glm::normalize(bike->object().transform().position() - cam->transform().position()));
  };
  EXPECT_GT(towards(), 0.9999f) << "it looks at the moving body at once";
  // Body and transform are moved together, so that they agree on the new place when the next frame
  // runs.
  bike->setPosition({40, 0, 40});
  bike->object().transform().setPosition({40, 0, 40});
  frames(1);
  const float early = towards();
  EXPECT_LT(early, 0.999f) << "and turns smoothly";
  frames(100);
  EXPECT_GT(towards(), 0.9999f);
}
