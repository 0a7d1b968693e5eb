// The follow camera around a loop and through a tube: every frame it stands inside the pipe with the car
// and never inside a piece of the track.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "packages/cars/CarCamera.h"

namespace {
using eng::Vec3;
constexpr float kDt = 1.0f / 60.0f;
constexpr float kPi = 3.14159265f;

struct CameraCourse : ::testing::Test {
  eng::Engine engine;
  eng::Scene* scene = nullptr;
  eng::Object* car = nullptr;
  cars::CarCamera* camera = nullptr;
  std::vector<eng::BoxCollider*> track;

  void SetUp() override {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    scene = &engine.loadEmptyScene("CameraCourse");
  }
  void slab(Vec3 at, Vec3 size, Vec3 forward, Vec3 up) {
    eng::Object* o = scene->createObject("Track" + std::to_string(track.size()));
    o->transform().setPosition(at);
    o->transform().lookAt(at + forward, up);
    auto* box = o->add<eng::BoxCollider>();
    box->setSize(size);
    track.push_back(box);
  }
  /// A car-sized target the camera follows; kinematic, moved by hand along the course.
  void vehicle(cars::CarCamera::View view) {
    car = scene->createObject("Car");
    eng::Object* hull = scene->createObject("BodyCollider", car);
    hull->transform().setLocalPosition({0, 0.75f, 0});
    hull->add<eng::BoxCollider>()->setSize({1.8f, 0.8f, 4.2f});
    car->add<eng::Rigidbody>()->setIsKinematic(true);
    camera = scene->createObject("drivecam")->add<cars::CarCamera>();
    camera->target = car;
    camera->view = view;
  }
  void pose(Vec3 at, Vec3 forward, Vec3 up) {
    car->transform().setPosition(at);
    car->transform().lookAt(at + forward, up);
  }
  /// The name of a track piece the camera stands inside, empty if none.
  std::string insideOf(const Vec3& p) const {
    for (const auto* box : track) {
      const Vec3 local = box->object().transform().inverseTransformPoint(p);
      const Vec3 half = box->size() * 0.5f;
      if (std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z)
        return box->object().name();
    }
    return {};
  }
};

const cars::CarCamera::View kViews[] = {cars::CarCamera::View::Chase, cars::CarCamera::View::Far,
                                         cars::CarCamera::View::Hood, cars::CarCamera::View::Trackside};
}  // namespace

TEST_F(CameraCourse, AroundALoopTheCameraStaysInsideWithTheCar) {
  constexpr float kRadius = 12, kThick = 0.6f;
  const Vec3 centre(0, kRadius, 0);
  for (auto view : kViews) {
    SCOPED_TRACE(int(view));
    SetUp();
    track.clear();
    slab({0, -kThick / 2, -40}, {8, kThick, 80}, {0, 0, 1}, {0, 1, 0});  // the run-up, ending under the loop
    constexpr int kSlabs = 48;
    for (int i = 0; i < kSlabs; ++i) {
      const float a = 2 * kPi * (float(i) + 0.5f) / float(kSlabs);
      const Vec3 in(0, std::cos(a), -std::sin(a));  // towards the centre
      const Vec3 along(0, std::sin(a), std::cos(a));
      slab(centre - in * (kRadius + kThick / 2), {8, kThick, 2 * kPi * (kRadius + kThick) / kSlabs + 0.1f}, along, in);
    }
    vehicle(view);
    pose({0, 0, -30}, {0, 0, 1}, {0, 1, 0});
    scene->finishBuild();
    for (float z = -30; z < 0; z += 20 * kDt) {
      pose({0, 0, z}, {0, 0, 1}, {0, 1, 0});
      engine.step(kDt);
    }
    // Once round at 20 m/s.
    const int frames = int(2 * kPi * kRadius / (20 * kDt));
    for (int f = 0; f <= frames; ++f) {
      const float a = 2 * kPi * float(f) / float(frames);
      const Vec3 in(0, std::cos(a), -std::sin(a));
      pose(centre - in * kRadius, {0, std::sin(a), std::cos(a)}, in);
      engine.step(kDt);
      const Vec3 p = camera->transform().position();
      ASSERT_EQ(insideOf(p), "") << "frame " << f << " at " << p.x << " " << p.y << " " << p.z;
      // The trackside view may watch from beside the loop's open sides; the others ride inside it.
      if (a > 0.5f && a < 2 * kPi - 0.5f && view != cars::CarCamera::View::Trackside) {
        ASSERT_LT(glm::length(Vec3(0, p.y, p.z) - centre), kRadius) << "outside the loop at frame " << f;
        ASSERT_LT(std::abs(p.x), 4.0f) << "beside the loop at frame " << f;
      }
    }
  }
}

TEST_F(CameraCourse, ThroughATubeTheCameraStaysInsideThePipe) {
  // A pipe along z; the car runs in along its floor, then winds once round its wall as it goes.
  constexpr float kRadius = 4, kThick = 0.5f, kLength = 120;
  const Vec3 axis(0, kRadius, 0);
  for (auto view : kViews) {
    SCOPED_TRACE(int(view));
    SetUp();
    track.clear();
    slab({0, -kThick / 2, -40}, {8, kThick, 80}, {0, 0, 1}, {0, 1, 0});
    constexpr int kStaves = 24;
    for (int i = 0; i < kStaves; ++i) {
      const float a = 2 * kPi * float(i) / float(kStaves);
      const Vec3 out(std::sin(a), -std::cos(a), 0);
      slab(axis + out * (kRadius + kThick / 2) + Vec3(0, 0, kLength / 2), {2 * kPi * (kRadius + kThick) / kStaves + 0.1f, kThick, kLength},
           {0, 0, 1}, -out);
    }
    vehicle(view);
    pose({0, 0, -20}, {0, 0, 1}, {0, 1, 0});
    scene->finishBuild();
    const float step = 20 * kDt;
    for (float z = -20; z < kLength - 10; z += step) {
      const float turn = z < 20 ? 0.0f : std::min(1.0f, (z - 20) / 70) * 2 * kPi;
      const Vec3 out(std::sin(turn), -std::cos(turn), 0);
      const Vec3 at = z < 0 ? Vec3(0, 0, z) : axis + out * kRadius + Vec3(0, 0, z);
      pose(at, {0, 0, 1}, -out);
      engine.step(kDt);
      const Vec3 p = camera->transform().position();
      ASSERT_EQ(insideOf(p), "") << "at z " << z << ": " << p.x << " " << p.y << " " << p.z;
      if (z > 25 && p.z > 0.5f) {
        ASSERT_LT(glm::length(Vec3(p.x, p.y, 0) - axis), kRadius) << "outside the pipe at z " << z;
      }
    }
  }
}

TEST_F(CameraCourse, EachViewIsPlainlyDifferentAndABigVehicleIsFramedAlike) {
  slab({0, -0.5f, 0}, {400, 1, 400}, {0, 0, 1}, {0, 1, 0});
  vehicle(cars::CarCamera::View::Chase);
  pose({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  scene->finishBuild();
  std::vector<Vec3> places;
  for (int v = 0; v < 4; ++v) {
    for (int f = 0; f < 120; ++f) engine.step(kDt);
    places.push_back(camera->transform().position());
    camera->switchView();
  }
  for (std::size_t a = 0; a < places.size(); ++a)
    for (std::size_t b = a + 1; b < places.size(); ++b)
      EXPECT_GT(glm::length(places[a] - places[b]), 2.0f) << "views " << a << " and " << b << " stand apart";
  EXPECT_EQ(int(camera->view), int(cars::CarCamera::View::Chase)) << "four presses come back to the chase view";
  const float smallBack = glm::length(places[0]);

  // A bus-sized body: twice the length, a roof at 3.2 m; the chase view stands back in proportion.
  eng::Object* hull = car->findChild("BodyCollider");
  hull->transform().setLocalPosition({0, 1.9f, 0});
  hull->get<eng::BoxCollider>()->setSize({2.5f, 2.6f, 11});
  camera->snap();
  EXPECT_GT(camera->sizeFactor(), 2.3f);
  EXPECT_NEAR(glm::length(camera->transform().position()) / smallBack, camera->sizeFactor(), 0.2f);
}

TEST_F(CameraCourse, TheTracksideViewStandsOnSomethingSolid) {
  // A road on open ground, a deck 10 m up with nothing beside it, and a beam; the trackside camera must
  // stand on ground or watch from above the line, never hang in the air beside the track.
  struct Case {
    const char* name;
    float width;
    float height;
  };
  const Case cases[] = {{"ground", 200, 0}, {"deck", 12, 10}, {"beam", 4, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    track.clear();
    slab({0, c.height - 0.5f, 150}, {c.width, 1, 400}, {0, 0, 1}, {0, 1, 0});
    vehicle(cars::CarCamera::View::Trackside);
    pose({0, c.height, 0}, {0, 0, 1}, {0, 1, 0});
    scene->finishBuild();
    auto* world = scene->findSystem<eng::PhysicsWorld>();
    for (float z = 0; z < 200; z += 25 * kDt) {
      pose({0, c.height, z}, {0, 0, 1}, {0, 1, 0});
      engine.step(kDt);
      const Vec3 p = camera->transform().position();
      ASSERT_EQ(insideOf(p), "") << "at z " << z;
      const auto below = world->raycast(p, {0, -1, 0}, 4.0f);
      ASSERT_TRUE(below.has_value()) << "nothing solid under the camera at z " << z << ": " << p.x << " " << p.y << " " << p.z;
      if (c.width > 100) {
        ASSERT_GT(std::abs(p.x), 5.0f) << "on open ground it watches from beside the road";
      }
    }
  }
}
