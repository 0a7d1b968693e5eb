// Determinism: the same 60-second drive, run twice in fresh engines, ends in exactly the same state,
// and on a given platform in the state pinned here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physics_test;

namespace {
struct Outcome {
  std::vector<float> state;  // final poses, velocities, wheel spins
  std::uint64_t trajectoryHash = 1469598103934665603ull;
  int triggerEvents = 0;

  void mix(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    trajectoryHash = (trajectoryHash ^ bits) * 1099511628211ull;
  }
  /// The whole run in one number: the path, the end state and the trigger count.
  std::uint64_t fingerprint() const {
    Outcome all = *this;
    for (float f : state) all.mix(f);
    all.mix(float(triggerEvents));
    return all.trajectoryHash;
  }
};

// The drive's fingerprint on each platform the game is built for. A new Bullet, compiler or change of
// our physics moves it; when it moves on purpose, check that the game still drives right and pin the
// new value. Other platforms are told the value they produce.
#if defined(__x86_64__)
constexpr std::uint64_t kPinned = 0x69d4aef30735bfddull;
#elif defined(__aarch64__)
constexpr std::uint64_t kPinned = 0xb85a19e4ba081788ull;
#else
constexpr std::uint64_t kPinned = 0;
#endif

// Counts what a level's trigger sees, so the events are part of what must repeat.
struct Counter : eng::Behaviour {
  // Holds a reference, so the counted integer must outlive the component.
  explicit Counter(int& n) : n(n) {}
  std::string_view typeName() const override { return "Counter"; }
  void onTriggerEnter(eng::Collider&) override { ++n; }
  void onTriggerExit(eng::Collider&) override { ++n; }
  int& n;
};

Outcome drive() {
  Outcome out;
  // Declared after out and therefore destroyed before it, which keeps the Counter's reference
  // valid.
  eng::Engine engine;
  eng::Scene& scene = engine.loadEmptyScene("Drive");
  auto box = [&](const char* name, Vec3 p, Vec3 size, Quat q = Quat(1, 0, 0, 0)) {
    Object* o = scene.createObject(name);
    o->transform().setPosition(p);
    o->transform().setRotation(q);
    o->add<eng::BoxCollider>()->setSize(size);
    return o;
  };
  box("Ground", {0, -0.5f, 0}, {600, 1, 600});
  box("Ramp", {0, 0, 40}, {8, 1, 10}, eng::quatFromEuler({-12, 0, 0}));
  // Integer division picks the row: i = 5 gives column 1, row 1, so x = -5 and z = 82.
  for (int i = 0; i < 12; ++i) box("Post", {float(i % 4) * 9 - 14, 0.5f, 70 + float(i / 4) * 12}, {1, 1, 1});
  Object* gate = box("Gate", {0, 1, 20}, {10, 2, 2});
  gate->get<eng::BoxCollider>()->setIsTrigger(true);
  gate->add<Counter>(out.triggerEvents);
  Object* sweeper = box("Sweeper", {-6, 0.6f, 100}, {3, 1, 1});
  auto* sweeperBody = sweeper->add<eng::Rigidbody>();
  sweeperBody->setIsKinematic(true);
  Object* crate = box("Crate", {3, 0.5f, 85}, {1, 1, 1});
  auto* crateBody = crate->add<eng::Rigidbody>();
  crateBody->setMass(30);
  TestCar car = makeCar(scene, {0, TestCar::restHeight() + 0.1f, 0});
  car.body->setInterpolate(true);
  scene.finishBuild();

  for (int i = 0; i < 3000; ++i) {
    // Computed from the index, so no rounding error builds up over 3000 steps.
    const float t = float(i) * kDt;
    // After 20 s the throttle repeats every ten seconds: t = 23 gives 0.8, t = 27 gives 0.
    const float throttle = t < 8 ? 1.0f : (t < 20 ? 0.4f : (std::fmod(t, 10.0f) < 6 ? 0.8f : 0.0f));
    const bool braking = std::fmod(t, 10.0f) >= 8.5f;
    car.forRear([&](eng::WheelCollider& w) { w.motorTorque = 700 * throttle; });
    car.forAll([&](eng::WheelCollider& w) { w.brakeTorque = braking ? 900.0f : 0.0f; });
    car.forFront([&](eng::WheelCollider& w) { w.steerAngle = t > 10 ? 14 * std::sin(t * 0.7f) : 0; });
    car.body->setCenterOfMass({0.05f * std::sin(t), -0.2f, 0.1f * std::cos(t * 0.5f)});
    sweeperBody->movePosition({-6 + 6 * std::sin(t * 0.8f), 0.6f, 100});
    engine.step(kDt);
    const Vec3 p = car.body->position();
    out.mix(p.x), out.mix(p.y), out.mix(p.z);
  }
  const Vec3 p = car.body->position(), v = car.body->velocity(), w = car.body->angularVelocity();
  const Quat q = car.body->rotation();
  out.state = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z};
  for (auto* wheel : car.wheels) out.state.push_back(wheel->rpm());
  const Vec3 c = crateBody->position();
  out.state.insert(out.state.end(), {c.x, c.y, c.z});
  return out;
}
}  // namespace

TEST(PhysicsDeterminismTest, SameSixtySecondDriveEndsInTheSameState) {
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  const Outcome first = drive();
  const Outcome second = drive();
  EXPECT_EQ(first.state, second.state);
  EXPECT_EQ(first.trajectoryHash, second.trajectoryHash);
  EXPECT_EQ(first.triggerEvents, second.triggerEvents);
  // Two cars that never moved would also agree, so these last checks prove that something
  // happened.
  EXPECT_GT(first.triggerEvents, 0) << "the drive goes through the gate";
  EXPECT_GT(glm::length(Vec3(first.state[0], 0, first.state[2])), 50.0f) << "and gets somewhere";
}

TEST(PhysicsDeterminismTest, TheDriveEndsWhereThisPlatformPinnedIt) {
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  const std::uint64_t found = drive().fingerprint();
  char text[32];
  std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(found));
  if (kPinned == 0) GTEST_SKIP() << "no value pinned for this platform; it gives " << text;
  EXPECT_EQ(found, kPinned) << "the physics moved: this run gives " << text;
}
