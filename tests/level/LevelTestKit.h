// A small level on plain objects: tagged trigger zones, a player's vehicle whose collider sits on an
// untagged child (as the cars' hulls do), and frame stepping in game time.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

struct LevelKit : ::testing::Test {
  static constexpr float kDt = 0.02f;
  eng::Engine engine;
  eng::Scene* scene = nullptr;

  void SetUp() override {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    scene = &engine.loadEmptyScene("Level");
  }

  eng::Object* make(const char* name, bool active = true, eng::Object* parent = nullptr) {
    eng::Object* o = scene->createObject(name, parent);
    o->setActive(active);
    return o;
  }
  /// A trigger volume with a tag, 4 m on a side, at a place.
  eng::Collider* zone(const char* tag, eng::Vec3 at = eng::Vec3(0.0f), eng::Object* parent = nullptr) {
    eng::Object* o = scene->createObject(std::string(tag) + "Zone", parent);
    o->setTag(tag);
    o->transform().setPosition(at);
    auto* box = o->add<eng::BoxCollider>();
    box->setSize({4, 4, 4});
    box->setIsTrigger(true);
    return box;
  }
  /// A vehicle tagged "Player" on its root, with its hull collider on an untagged child and no gravity.
  eng::Rigidbody* vehicle(eng::Vec3 at = {0, 0, -50}, const char* tag = "Player") {
    eng::Object* root = scene->createObject("Vehicle");
    root->setTag(tag);
    root->transform().setPosition(at);
    eng::Object* hull = scene->createObject("Hull", root);
    hull->add<eng::BoxCollider>()->setSize({1.8f, 1.2f, 4});
    auto* body = root->add<eng::Rigidbody>();
    body->setMass(1000);
    body->setUseGravity(false);
    return body;
  }
  eng::Collider& hullOf(eng::Rigidbody* body) { return *body->object().findChild("Hull")->get<eng::Collider>(); }

  void start() {
    scene->finishBuild();
    engine.step(kDt);
  }
  /// Frames of kDt real seconds; game time runs at the time scale.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(kDt);
  }
  /// Runs until this many game seconds have passed (at the current time scale).
  void gameSeconds(double s) {
    const double end = engine.time().time() + s - 1e-6;
    while (engine.time().time() < end) engine.step(kDt);
  }
  eng::PreferencesStore& store() { return engine.store(); }
};
