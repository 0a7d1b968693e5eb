// Shared pieces of the physics tests: a scene fixture, an event recorder and the test vehicles.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace physics_test {

using eng::Object;
using eng::Quat;
using eng::Vec3;

constexpr float kDt = 0.02f;

/// Writes every physics event its object receives into a shared list, as "object event other".
struct EventRecorder : eng::Behaviour {
  EventRecorder(std::vector<std::string>& log, bool withCollisions) : log(log), withCollisions(withCollisions) {}
  std::string_view typeName() const override { return "EventRecorder"; }
  void onTriggerEnter(eng::Collider& other) override { log.push_back(object().name() + " enter " + other.object().name()); }
  void onTriggerExit(eng::Collider& other) override { log.push_back(object().name() + " exit " + other.object().name()); }
  void onCollisionEnter(const eng::Collision& c) override {
    if (!withCollisions) return;
    log.push_back(object().name() + " collide " + c.gameObject->name());
    collisions.push_back(c);
  }
  std::vector<std::string>& log;
  bool withCollisions;
  std::vector<eng::Collision> collisions;
};

struct PhysicsFixture : ::testing::Test {
  eng::Engine engine;
  eng::Scene* scene = nullptr;
  std::vector<std::string> events;

  void SetUp() override {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    scene = &engine.loadEmptyScene("Physics");
  }
  eng::PhysicsWorld& world() { return scene->system<eng::PhysicsWorld>(); }

  Object* box(const std::string& name, const Vec3& position, const Vec3& size, const Quat& rotation = Quat(1, 0, 0, 0)) {
    Object* o = scene->createObject(name);
    o->transform().setPosition(position);
    o->transform().setRotation(rotation);
    o->add<eng::BoxCollider>()->setSize(size);
    return o;
  }
  /// A flat floor whose top is at y = 0.
  Object* ground(float half = 200) { return box("Ground", {0, -0.5f, 0}, {2 * half, 1, 2 * half}); }
  eng::Rigidbody* ball(const std::string& name, const Vec3& position, float radius = 0.25f, float mass = 1) {
    Object* o = scene->createObject(name);
    o->transform().setPosition(position);
    o->add<eng::SphereCollider>()->setRadius(radius);
    auto* rb = o->add<eng::Rigidbody>();
    rb->setMass(mass);
    return rb;
  }
  EventRecorder* record(Object* o) { return o->add<EventRecorder>(events, true); }
  /// Records trigger events only (balls rolling on the ground begin collisions too).
  EventRecorder* recordTriggers(Object* o) { return o->add<EventRecorder>(events, false); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.step(kDt);
  }
  void seconds(float s) { steps(int(std::lround(s / kDt))); }
  int count(const std::string& line) const { return int(std::count(events.begin(), events.end(), line)); }
};

/// A car of 1200 kg on four wheels; body box 1.8 × 0.5 × 4 m around its origin, wheels at (±0.8, 0, ±1.3).
struct TestCar {
  Object* root = nullptr;
  eng::Rigidbody* body = nullptr;
  std::array<eng::WheelCollider*, 4> wheels{};  // front left, front right, rear left, rear right

  static constexpr float kMass = 1200;
  static constexpr float kSpring = 35000;
  static constexpr float kTravel = 0.3f;
  static constexpr float kTarget = 0.5f;
  static constexpr float kRadius = 0.35f;
  /// Where each spring settles when the car stands level: relaxed point plus a quarter of the weight.
  static float predictedCompression(float g = 9.81f) { return kTarget * kTravel + kMass * g / 4 / kSpring; }
  /// Height of the car's origin above flat ground once settled.
  static float restHeight() { return kRadius + kTravel - predictedCompression(); }

  eng::WheelCollider* frontLeft() const { return wheels[0]; }
  eng::WheelCollider* rearLeft() const { return wheels[2]; }
  void forFront(auto fn) {
    fn(*wheels[0]);
    fn(*wheels[1]);
  }
  void forRear(auto fn) {
    fn(*wheels[2]);
    fn(*wheels[3]);
  }
  void forAll(auto fn) {
    for (auto* w : wheels) fn(*w);
  }
  Vec3 forward() const { return body->rotation() * Vec3(0, 0, 1); }
  float forwardSpeed() const { return glm::dot(body->velocity(), forward()); }
  float sidewaysSpeed() const { return glm::dot(body->velocity(), body->rotation() * Vec3(1, 0, 0)); }
};

inline TestCar makeCar(eng::Scene& scene, const Vec3& position, const Quat& rotation = Quat(1, 0, 0, 0)) {
  TestCar car;
  car.root = scene.createObject("Car");
  car.root->setTag("Player");
  car.root->transform().setPosition(position);
  car.root->transform().setRotation(rotation);
  car.root->add<eng::BoxCollider>()->setSize({1.8f, 0.5f, 4});
  car.body = car.root->add<eng::Rigidbody>();
  car.body->setMass(TestCar::kMass);
  const Vec3 mounts[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
  const char* names[4] = {"FL", "FR", "RL", "RR"};
  for (int i = 0; i < 4; ++i) {
    Object* w = scene.createObject(names[i], car.root);
    w->transform().setLocalPosition(mounts[i]);
    auto* wc = w->add<eng::WheelCollider>();
    wc->radius = TestCar::kRadius;
    wc->suspensionDistance = TestCar::kTravel;
    wc->suspensionSpring = {TestCar::kSpring, 4500, TestCar::kTarget};
    car.wheels[i] = wc;
  }
  return car;
}

}  // namespace physics_test
