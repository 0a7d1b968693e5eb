// A small world for the bike's physics step: flat ground, the control hub, and a bike rigged like the
// game's (wheel mounts with their visuals, the centre-of-mass marker, swing arm and fork nodes).
#pragma once

#include <gtest/gtest.h>

#include "bike/BikeController.h"
#include "bike/controlHub.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

// Gives each test a real engine with an empty scene, so that the bike is driven by actual physics
// steps. SetUp() builds the ground and the hub; the test then calls spawn(), which sets bike and
// body, and moves time on with steps(). Until spawn() has run those two pointers are null and
// marker() must not be called. Tests act through the hub's fields and read the results from the
// bike, its wheels and the marker.
struct BikeFixture : ::testing::Test {
  static constexpr float kDt = 0.02f;
  static constexpr float kNormalCoM = -0.9f;
  eng::Engine engine;
  eng::Scene* scene = nullptr;
  controlHub* hub = nullptr;
  BikeController* bike = nullptr;
  eng::Rigidbody* body = nullptr;

  void SetUp() override {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    scene = &engine.loadEmptyScene("BikeTest");
    eng::Object* ground = scene->createObject("Ground");
    // The ground is 1 m thick and centred at -0.5, so its surface lies at y = 0.
    ground->transform().setPosition({0, -0.5f, 0});
    ground->add<eng::BoxCollider>()->setSize({400, 1, 400});
    hub = scene->createObject("gameScenario")->add<controlHub>();
  }

  /// Builds the bike standing on the ground; withVisuals false leaves the wheel mounts without children.
  void spawn(bool withVisuals = true) {
    eng::Object* root = scene->createObject("rigid_bike");
    // The mounts end up at 0.63 - 0.24 = 0.39 m. With a radius of 0.33 the tyre is 0.06 m above
    // the ground, well within the suspension travel of 0.22, so the wheels touch from the start.
    root->transform().setPosition({0, 0.63f, 0});
    eng::Object* hull = scene->createObject("Hull", root);
    hull->transform().setLocalPosition({0, -0.03f, 0.05f});
    hull->add<eng::BoxCollider>()->setSize({0.12f, 0.4f, 1.1f});
    body = root->add<eng::Rigidbody>();
    body->setMass(200);
    auto mount = [&](const char* name, float z) {
      eng::Object* m = scene->createObject(name, root);
      m->transform().setLocalPosition({0, -0.24f, z});
      // The visual has to be the mount's first child, because child(0) is how it is picked up
      // below.
      if (withVisuals) scene->createObject(std::string(name) + "Mesh", m);
      auto* w = m->add<eng::WheelCollider>();
      w->radius = 0.33f;
      w->suspensionDistance = 0.22f;
      w->suspensionSpring = {22000, 2400, 0.5f};
      w->forwardFriction = {0.4f, 1.2f, 0.8f, 0.7f, 1};
      w->sidewaysFriction = {0.2f, 1.2f, 0.5f, 0.8f, 1};
      return w;
    };
    bike = root->add<BikeController>();
    bike->coll_frontWheel = mount("coll_front_wheel", 0.72f);
    bike->coll_rearWheel = mount("coll_rear_wheel", -0.72f);
    bike->meshFrontWheel = bike->coll_frontWheel->object().child(0);
    bike->meshRearWheel = bike->coll_rearWheel->object().child(0);
    eng::Object* com = scene->createObject("CoM", root);
    com->transform().setLocalPosition({0, kNormalCoM, 0});
    bike->CoM = &com->transform();
    bike->normalCoM = kNormalCoM;
    // The tests see 260 once the controller has multiplied this by 20.
    bike->EngineTorque = 13;
    // Comes last, when the wheels, visuals, marker and torque are all set.
    scene->finishBuild();
  }
  // One step is 0.02 s, so 50 steps make a second.
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.step(kDt);
  }
  // The position is relative to the bike, so it compares with kNormalCoM wherever the bike stands.
  eng::Vec3 marker() const { return bike->CoM->localPosition(); }
};
