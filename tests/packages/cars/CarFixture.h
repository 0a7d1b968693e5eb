// A flat test ground and a rigged car, driven by input overrides.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/cars/CarController.h"
#include "packages/cars/CarRig.h"

// Gives tests a scene with a physical car and a clock of fixed 0.02 s steps. A test builds the
// ground, spawns the car, adds its own objects and calls start, which finishes the scene and lets
// the car come to rest. Driving and reading the car need spawn first, because that fills car.
struct CarFixture : ::testing::Test {
  static constexpr float kDt = 0.02f;
  eng::Engine engine;
  eng::Scene* scene = nullptr;
  cars::CarRigParts car;

  void SetUp() override {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    scene = &engine.loadEmptyScene("CarTest");
  }
  eng::Object* box(const char* name, eng::Vec3 position, eng::Vec3 size, eng::Vec3 euler = eng::Vec3(0.0f)) {
    eng::Object* o = scene->createObject(name);
    o->transform().setPosition(position);
    o->transform().setEulerAngles(euler);
    o->add<eng::BoxCollider>()->setSize(size);
    return o;
  }
  // The box is 1 thick and centred at -0.5, so its top face lies at y = 0.
  void flatGround() { box("Ground", {0, -0.5f, 0}, {2000, 1, 2000}); }
  cars::CarController* spawn(const cars::CarSettings& s, eng::Vec3 at = {0, 0.05f, 0}) {
    eng::Object* root = scene->createObject("Car");
    root->setTag("Player");
    root->transform().setPosition(at);
    cars::CarBodyShape shape;
    // With a height of 0.7, the underside sits 0.45 - 0.35 = 0.1 above the wheel radius.
    shape.center = {0, s.wheelRadius + 0.45f, 0};
    shape.size = {s.track + 0.2f, 0.7f, s.wheelBase + 1.4f};
    car = cars::rigCar(*root, s, shape, {});
    return car.controller;
  }
  void start() {
    scene->finishBuild();
    run(1.0f);  // settle on the springs
  }
  void run(float seconds) {
    // Adding 0.5 rounds to the nearest step: 0.2 s gives 10 steps even if the division lands just
    // below 10.
    for (int i = 0; i < int(seconds / kDt + 0.5f); ++i) engine.step(kDt);
  }
  void drive(float throttle, float brake, float steer, bool handbrake, float seconds) {
    car.controller->overrideInput({throttle, brake, steer, handbrake});
    run(seconds);
  }
  float speedKmh() const { return car.controller->speedKmh(); }
  eng::Vec3 position() const { return car.body->position(); }
  float heading() const { return car.controller->object().transform().eulerAngles().y; }
};
