// The courses in the real "GamePlay" scene: every level's course is built when its level is active and
// only then, its finish deck lies under the end point, and a bad course file leaves a level that still
// builds, marked broken, with the file and line in the log.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/BlobShadow.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "level/CourseAutopilot.h"
#include "level/CourseKeyDriver.h"
#include "level/CourseTrack.h"
#include "packages/cars/CarController.h"
#include "tests/scenes/SceneFixture.h"

namespace {

struct CourseScene : SceneFixture {
  CourseTrack* trackOf(const std::string& level) { return named(level)->get<CourseTrack>(); }
  // Whether a point lies inside one of the level's kill zones.
  static bool inKillZone(eng::Object& level, const eng::Vec3& p) {
    for (auto* box : level.getAllInChildren<eng::BoxCollider>()) {
      if (box->object().name() != "KillZone") continue;
      const eng::Vec3 local = box->transform().inverseTransformPoint(p) - box->center();
      const eng::Vec3 half = box->size() * 0.5f;
      if (std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z) return true;
    }
    return false;
  }
};

TEST_F(CourseScene, EveryLevelBuildsItsCourseWithTheFinishDeckUnderTheEndPoint) {
  struct Mode {
    int mode;
    const char* list;
    int count;
  };
  for (const Mode& m : {Mode{0, "levels", 18}, Mode{1, "levels2", 13}, Mode{2, "levels3", 4}})
    for (int n = 0; n < m.count; ++n) {
      const std::string name = std::string(m.list) + "[" + std::to_string(n) + "]";
      engine.store().setInt("mode", m.mode);
      engine.store().setInt("level_number", n);
      eng::Scene& scene = open("GamePlay");
      CourseTrack* track = trackOf(name);
      ASSERT_TRUE(track) << name;
      EXPECT_FALSE(track->broken) << name << ": " << track->error;
      EXPECT_TRUE(track->built()) << name;
      EXPECT_TRUE(named(name)->findChild("stunt_point_One")) << name;
      // A car set down on the end point stands on the finish deck, level with it.
      const eng::Vec3 end = named("Endpoint")->transform().position();
      const auto hit = scene.system<eng::PhysicsWorld>().raycast(end + eng::Vec3(0, 3, 0), {0, -1, 0}, 10);
      ASSERT_TRUE(hit) << name << ": nothing under the end point";
      EXPECT_NEAR(hit->point.y, end.y, 0.05f) << name;
      // A car that falls off the road, under it or beside it, meets a kill zone within a few metres.
      for (float f : {0.2f, 0.4f, 0.6f, 0.8f}) {
        const PathSample& at = sampleAt(*track->path, track->path->length * f);
        if (at.surface == Surface::Loop || at.surface == Surface::Tube || at.surface == Surface::Gap) continue;
        EXPECT_TRUE(inKillZone(*named(name), at.position - at.up * 6.0f)) << name << " under the road at " << at.distance << " m";
        // Beside the road, unless another part of the course runs close by there (the zone is kept
        // narrow so as not to catch a car on that other road).
        const eng::Vec3 level = glm::normalize(eng::Vec3(at.forward.z, 0, -at.forward.x));  // right, unbanked
        const eng::Vec3 beside = at.position + level * (at.width / 2 + 8) - eng::Vec3(0, 5, 0);
        bool otherRoadNear = false;
        for (const PathSample& o : track->path->samples)
          if (std::abs(o.distance - at.distance) > 60 && glm::length(o.position - beside) < 40) otherRoadNear = true;
        if (!otherRoadNear) {
          EXPECT_TRUE(inKillZone(*named(name), beside)) << name << " beside the road at " << at.distance << " m";
        }
      }
      // The levels not being played have built nothing.
      const char* other = m.mode == 0 ? "levels2[0]" : "levels[0]";
      EXPECT_FALSE(trackOf(other)->built()) << name << " built " << other;
      EXPECT_FALSE(named(other)->findChild("Road")) << name;
    }
}

// A car in the air (its own blob hidden) casts a fainter shadow on the road below it; on its wheels,
// only its own blob shows.
TEST_F(CourseScene, AnAirborneCarCastsItsShadowOnTheRoadBelow) {
  engine.store().setInt("mode", 0);
  engine.store().setInt("level_number", 0);
  open("GamePlay");
  eng::Object* car = named("CarModle[0]");
  ASSERT_TRUE(car);
  car->setActive(true);
  eng::Object* own = car->findChild("CarShadow");
  eng::Object* air = car->findChild("AirShadow");
  ASSERT_TRUE(own && air);
  const PathSample& road = sampleAt(*trackOf("levels[0]")->path, 150);
  car->transform().setPosition(road.position + eng::Vec3(0, 18, 0));
  own->setActive(false);
  for (int i = 0; i < 3; ++i) engine.step(0.02f);
  const auto* blob = air->get<eng::BlobShadow>();
  ASSERT_TRUE(blob);
  EXPECT_TRUE(blob->enabled()) << "no shadow under the airborne car";
  EXPECT_NEAR(air->transform().position().y, road.position.y, 0.3f) << "the shadow is not on the road";
  EXPECT_NEAR(air->transform().position().x, road.position.x, 0.5f);

  // Set down on its wheels and left to settle, the car shows its own blob again and only that.
  car->transform().setPosition(road.position + eng::Vec3(0, 1.0f, 0));
  for (int i = 0; i < 60; ++i) engine.step(0.02f);
  EXPECT_TRUE(own->activeSelf()) << "the car never settled on its wheels";
  EXPECT_FALSE(blob->enabled()) << "a second shadow under a car on its wheels";
}

TEST_F(CourseScene, BadCourseFileLeavesTheLevelBrokenButTheSceneBuilds) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("stuntdrive-bad-course-" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data / "courses");
  std::ofstream(data / "courses" / "ramps_00.xml") << "<course name='bad'>\n<straight length='40'/>\n<ramp height='3'/>\n<finish/>\n</course>\n";
  engine.app().setDataPath(data);
  eng::Log::instance().clearHistory();
  open("GamePlay");
  CourseTrack* track = trackOf("levels[0]");
  ASSERT_TRUE(track);
  EXPECT_TRUE(track->broken);
  EXPECT_TRUE(named("levels[0]")->activeSelf()) << "the level is still there to stand on";
  EXPECT_TRUE(named("levels[0]")->findChild("StartArea"));
  bool logged = false;
  for (const auto& line : eng::Log::instance().history())
    if (line.text.find("ramps_00.xml:3: unknown piece <ramp>") != std::string::npos) logged = true;
  EXPECT_TRUE(logged) << "the log names the file and line";
  for (int i = 0; i < 50; ++i) engine.step(0.02f);
  std::filesystem::remove_all(data);
}

TEST_F(CourseScene, DemoAutopilotWaitsForTheShowroomThenDrivesTheConfirmedCar) {
  CourseAutopilot::demo = true;
  open("GamePlay");
  CourseAutopilot::demo = false;
  auto* car = named("CarModle[0]")->get<cars::CarController>();
  ASSERT_TRUE(car);
  for (int i = 0; i < 100; ++i) engine.step(0.02f);
  EXPECT_NEAR(car->speedKmh(), 0, 1) << "the car on the turntable stays put while the player browses";
  MAPlayUI::inst->ModleSelctionBtn();
  // The countdown holds the car on its brakes until "GO" (2.9 s), then 5 s of driving.
  for (int i = 0; i < 400; ++i) engine.step(0.02f);
  EXPECT_GT(car->speedKmh(), 40) << "the confirmed car is driven";
  auto* pilot = engine.currentScene()->findFirst<CourseAutopilot>();
  ASSERT_TRUE(pilot);
  EXPECT_GT(pilot->progress(), 10) << "past the start deck and onto the course";
  EXPECT_LT(pilot->offLine(), 3);
}

// The key driver plays only through the arrow keys and space, with a person's hands: no press shorter
// than 0.08 s, no more than 6 key changes in any second (of real time, slow motion or not).
TEST_F(CourseScene, KeyDriverDrivesWithAPersonsHandsOnTheKeyboard) {
  CourseKeyDriver::demo = true;
  open("GamePlay");
  CourseKeyDriver::demo = false;
  auto* car = named("CarModle[0]")->get<cars::CarController>();
  ASSERT_TRUE(car);
  MAPlayUI::inst->ModleSelctionBtn();
  const eng::Key keys[] = {eng::Key::Up, eng::Key::Down, eng::Key::Left, eng::Key::Right, eng::Key::Space};
  bool held[5] = {};
  double pressedAt[5] = {};
  std::vector<double> changes;
  double shortest = 1e9;
  int mostInASecond = 0;
  for (int i = 0; i < 1000; ++i) {
    // Uneven frames, fast and slow: the hands' limits hold at any frame rate.
    engine.step(i % 2 ? 1.0f / 144 : 1.0f / 30);
    const double now = engine.time().unscaledTime();
    for (int k = 0; k < 5; ++k) {
      const bool down = engine.input().getKey(keys[k]);
      if (down == held[k]) continue;
      if (!down) shortest = std::min(shortest, now - pressedAt[k]);
      pressedAt[k] = now;
      held[k] = down;
      changes.push_back(now);
      const auto inLastSecond = std::count_if(changes.begin(), changes.end(), [&](double t) { return t > now - 1.0 + 1e-6; });
      mostInASecond = std::max(mostInASecond, int(inLastSecond));
    }
  }
  auto* driver = engine.currentScene()->findFirst<CourseKeyDriver>();
  ASSERT_TRUE(driver);
  EXPECT_GT(driver->progress(), 150) << "the keys drive the car down the course";
  EXPECT_GT(changes.size(), 4u) << "it steers and works the pedals";
  EXPECT_EQ(long(changes.size()), driver->keyChanges()) << "every change went through the keyboard";
  EXPECT_GE(shortest, 0.08 - 1e-6);
  EXPECT_LE(mostInASecond, 6);
  for (eng::Key k : keys) engine.input().setKey(k, false);
}

}  // namespace
