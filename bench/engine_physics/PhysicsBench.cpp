// Physics step costs on a level-sized world: our layer through the engine, raw Bullet doing the same work,
// and the wheel work of one four-wheel car.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/CollisionGroups.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleSolver.h"
#include "engine/physics/WheelCollider.h"

namespace {
using eng::Object;
using eng::Quat;
using eng::Vec3;
constexpr float kDt = 0.02f;

// The level: 2,000 static boxes (track tiles and posts under four level roots), 20 kinematic sweepers
// moving across the track, 30 trigger zones along it, one four-wheel car and one two-wheel rig driving.
constexpr int kTilesX = 25, kTilesZ = 40;  // 1,000 tiles of 4 × 4 m
constexpr int kPosts = 1000;
constexpr int kSweepers = 20;
constexpr int kTriggers = 30;

Vec3 tilePosition(int i) { return {float(i % kTilesX) * 4 - 50, -0.25f, float(i / kTilesX) * 4 - 20}; }
Vec3 postPosition(int i) { return {(i % 2 ? 52.0f : -54.0f) + float(i % 7) * 0.3f, 0.5f, float(i / 2) * 0.3f - 20}; }
// Sweepers cross the far part of the track; the vehicles drive near its start.
Vec3 sweeperPosition(int i, float t) { return {-40 + 80 * (0.5f + 0.5f * std::sin(t * 0.5f + float(i))), 0.8f, float(i) * 5 + 30}; }
Vec3 triggerPosition(int i) { return {float(i % 5) * 16 - 32, 1.5f, float(i / 5) * 20 - 10}; }

struct LevelDriver : eng::Behaviour {
  std::string_view typeName() const override { return "LevelDriver"; }
  std::vector<eng::Rigidbody*> sweepers;
  std::array<eng::WheelCollider*, 4> car{};
  eng::Rigidbody* rig = nullptr;
  float t = 0;
  void fixedUpdate() override {
    t += kDt;
    for (std::size_t i = 0; i < sweepers.size(); ++i) sweepers[i]->movePosition(sweeperPosition(int(i), t));
    // The car circles at about 8 m/s; the rig runs back and forth.
    const float speed = glm::length(car[0]->attachedRigidbody()->velocity());
    for (int i = 2; i < 4; ++i) car[i]->motorTorque = speed < 8 ? 300.0f : 0.0f;
    for (int i = 0; i < 2; ++i) car[i]->steerAngle = 12;
    rig->addForce({0, 0, 300 * std::sin(t * 0.6f)});
  }
};

struct Level {
  eng::Engine engine;
  eng::Scene* scene = nullptr;
  eng::Rigidbody* carBody = nullptr;

  explicit Level(bool withVehicles = true) {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    scene = &engine.loadEmptyScene("Level");
    Object* roots[4];
    for (int r = 0; r < 4; ++r) roots[r] = scene->createObject("LevelRoot");
    auto box = [&](Object* parent, const Vec3& p, const Vec3& size) {
      Object* o = scene->createObject("Block", parent);
      o->transform().setLocalPosition(p);
      o->add<eng::BoxCollider>()->setSize(size);
      return o;
    };
    for (int i = 0; i < kTilesX * kTilesZ; ++i) box(roots[i % 2], tilePosition(i), {4, 0.5f, 4});
    for (int i = 0; i < kPosts; ++i) box(roots[2 + i % 2], postPosition(i), {0.25f, 1, 0.25f});
    auto* driver = scene->createObject("Driver")->add<LevelDriver>();
    for (int i = 0; i < kSweepers; ++i) {
      Object* o = box(nullptr, sweeperPosition(i, 0), {3, 1, 0.5f});
      auto* rb = o->add<eng::Rigidbody>();
      rb->setIsKinematic(true);
      driver->sweepers.push_back(rb);
    }
    for (int i = 0; i < kTriggers; ++i) box(nullptr, triggerPosition(i), {6, 3, 3})->get<eng::BoxCollider>()->setIsTrigger(true);
    if (withVehicles) {
      Object* car = box(nullptr, {0, 0.45f, 0}, {1.8f, 0.5f, 4});
      carBody = car->add<eng::Rigidbody>();
      carBody->setMass(1200);
      const Vec3 mounts[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
      for (int i = 0; i < 4; ++i) {
        Object* w = scene->createObject("Wheel", car);
        w->transform().setLocalPosition(mounts[i]);
        driver->car[i] = w->add<eng::WheelCollider>();
        driver->car[i]->radius = 0.35f;
      }
      Object* rig = box(nullptr, {20, 0.6f, 0}, {0.3f, 0.3f, 1.6f});
      driver->rig = rig->add<eng::Rigidbody>();
      driver->rig->setMass(150);
      driver->rig->setFreezeRotation(true);
      for (float z : {0.6f, -0.6f}) {
        Object* w = scene->createObject("RigWheel", rig);
        w->transform().setLocalPosition({0, 0, z});
        w->add<eng::WheelCollider>()->radius = 0.3f;
      }
    } else {
      driver->setEnabled(false);
    }
    scene->finishBuild();
    for (int i = 0; i < 50; ++i) engine.step(kDt);  // settle
  }
};

// Raw Bullet: the same objects in the same world set-up, the same kinematic moves and six wheel rays a step,
// with the two vehicles held up by a plain impulse per ray instead of our wheels.
class RawLevel {
 public:
  RawLevel() {
    namespace g = eng::collision_groups;
    btDiscreteDynamicsWorld& world = bullet_.world();
    shapes_.push_back(std::make_unique<btBoxShape>(btVector3(2, 0.25f, 2)));
    shapes_.push_back(std::make_unique<btBoxShape>(btVector3(0.125f, 0.5f, 0.125f)));
    for (int i = 0; i < kTilesX * kTilesZ + kPosts; ++i) {
      auto o = std::make_unique<btCollisionObject>();
      const bool tile = i < kTilesX * kTilesZ;
      o->setCollisionShape(shapes_[tile ? 0 : 1].get());
      o->setWorldTransform(place(tile ? tilePosition(i) : postPosition(i - kTilesX * kTilesZ)));
      o->setActivationState(ISLAND_SLEEPING);
      world.addCollisionObject(o.get(), g::kStatic, g::kStaticMask);
      objects_.push_back(std::move(o));
    }
    shapes_.push_back(std::make_unique<btBoxShape>(btVector3(1.5f, 0.5f, 0.25f)));
    for (int i = 0; i < kSweepers; ++i) {
      auto b = std::make_unique<btRigidBody>(0, nullptr, shapes_.back().get());
      b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      b->setActivationState(DISABLE_DEACTIVATION);
      b->setWorldTransform(place(sweeperPosition(i, 0)));
      world.addRigidBody(b.get(), g::kKinematic, g::kKinematicMask);
      sweepers_.push_back(std::move(b));
    }
    shapes_.push_back(std::make_unique<btBoxShape>(btVector3(3, 1.5f, 1.5f)));
    for (int i = 0; i < kTriggers; ++i) {
      auto o = std::make_unique<btGhostObject>();
      o->setCollisionShape(shapes_.back().get());
      o->setWorldTransform(place(triggerPosition(i)));
      eng::BulletWorld::markTrigger(*o);
      world.addCollisionObject(o.get(), g::kTrigger, g::kTriggerMask);
      objects_.push_back(std::move(o));
    }
    shapes_.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.25f, 2)));
    shapes_.push_back(std::make_unique<btBoxShape>(btVector3(0.15f, 0.15f, 0.8f)));
    for (int v = 0; v < 2; ++v) {
      btVector3 inertia;
      btCollisionShape* shape = shapes_[shapes_.size() - 2 + std::size_t(v)].get();
      const float mass = v ? 150 : 1200;
      shape->calculateLocalInertia(mass, inertia);
      auto b = std::make_unique<btRigidBody>(mass, nullptr, shape, inertia);
      b->setWorldTransform(place(v ? Vec3(20, 0.6f, 0) : Vec3(0, 0.45f, 0)));
      b->setActivationState(DISABLE_DEACTIVATION);
      world.addRigidBody(b.get(), g::kDynamic, g::kDynamicMask);
      vehicles_.push_back(std::move(b));
    }
    bullet_.optimizeBroadphase();  // as our layer does once a level has come in
    for (int i = 0; i < 50; ++i) step();
  }
  RawLevel(const RawLevel&) = delete;
  RawLevel& operator=(const RawLevel&) = delete;
  ~RawLevel() {
    btDiscreteDynamicsWorld& world = bullet_.world();
    for (auto& b : vehicles_) world.removeRigidBody(b.get());
    for (auto& b : sweepers_) world.removeRigidBody(b.get());
    for (auto& o : objects_) world.removeCollisionObject(o.get());
  }

  void step() {
    btDiscreteDynamicsWorld& world = bullet_.world();
    t_ += kDt;
    for (int i = 0; i < kSweepers; ++i) sweepers_[std::size_t(i)]->setWorldTransform(place(sweeperPosition(i, t_)));
    static const btVector3 wheels[6] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}, {0, 0, 0.6f}, {0, 0, -0.6f}};
    for (int w = 0; w < 6; ++w) {
      btRigidBody& b = *vehicles_[w < 4 ? 0 : 1];
      const btVector3 from = b.getWorldTransform() * wheels[w];
      const btVector3 to = from - btVector3(0, 0.65f, 0);
      btCollisionWorld::ClosestRayResultCallback ray(from, to);
      ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
      world.rayTest(from, to, ray);
      if (ray.hasHit()) b.applyCentralImpulse(btVector3(0, (1 - ray.m_closestHitFraction) * b.getMass() * 9.81f * kDt, 0));
    }
    world.stepSimulation(kDt, 0, kDt);
  }

 private:
  static btTransform place(const Vec3& p) {
    btTransform t;
    t.setIdentity();
    t.setOrigin({p.x, p.y, p.z});
    return t;
  }
  eng::BulletWorld bullet_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  std::vector<std::unique_ptr<btRigidBody>> sweepers_;
  std::vector<std::unique_ptr<btRigidBody>> vehicles_;
  float t_ = 0;
};

void BM_RawBulletLevelStep(benchmark::State& state) {
  RawLevel raw;
  for (auto _ : state) raw.step();
}
BENCHMARK(BM_RawBulletLevelStep)->Unit(benchmark::kMicrosecond);

// Our layer: one engine frame of one physics step (driver, sync, wheels, Bullet step, write-back, events).
void BM_LevelPhysicsStep(benchmark::State& state) {
  Level level;
  for (auto _ : state) level.engine.step(kDt);
  state.counters["colliders"] = double(level.scene->system<eng::PhysicsWorld>().colliderCount());
}
BENCHMARK(BM_LevelPhysicsStep)->Unit(benchmark::kMicrosecond);

// The ratio, measured fairly on a shared machine: chunks of raw and layer steps alternate, so both see the
// same load; the counters are the medians of the chunks, per step.
void BM_LayerVersusRawBullet(benchmark::State& state) {
  Level level;
  RawLevel raw;
  constexpr int kChunk = 20;
  std::vector<double> layerTimes, rawTimes;
  auto time = [](auto&& fn) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kChunk; ++i) fn();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() / kChunk;
  };
  for (auto _ : state) {
    rawTimes.push_back(time([&] { raw.step(); }));
    layerTimes.push_back(time([&] { level.engine.step(kDt); }));
  }
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
  };
  const double layer = median(layerTimes), bare = median(rawTimes);
  state.counters["layer_us"] = layer;
  state.counters["raw_us"] = bare;
  state.counters["ratio"] = layer / bare;
}
BENCHMARK(BM_LayerVersusRawBullet)->Unit(benchmark::kMillisecond)->MinTime(3);

// The wheel work of the car alone: four casts into the level, suspension and tyre solve.
void BM_FourWheelCarWheelsPerStep(benchmark::State& state) {
  Level level;
  btRigidBody* body = level.carBody->bulletBody();
  const btVector3 v = body->getLinearVelocity(), w = body->getAngularVelocity();
  auto& world = level.scene->system<eng::PhysicsWorld>();
  for (auto _ : state) {
    eng::VehicleSolver::step(*level.carBody, kDt, world);
    body->setLinearVelocity(v);  // undo, so that every call sees the same car
    body->setAngularVelocity(w);
  }
}
BENCHMARK(BM_FourWheelCarWheelsPerStep)->Unit(benchmark::kMicrosecond);

// For scale: the same level without the two vehicles.
void BM_LevelPhysicsStepWithoutVehicles(benchmark::State& state) {
  Level level(false);
  for (auto _ : state) level.engine.step(kDt);
}
BENCHMARK(BM_LevelPhysicsStepWithoutVehicles)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
