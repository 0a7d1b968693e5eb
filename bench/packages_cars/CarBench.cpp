// Drives every car of the showroom on flat ground: top speed and 0-100 km/h time, and the cost of one
// car controller with its four wheels per physics step.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/cars/CarController.h"
#include "packages/cars/CarRig.h"
#include "scenes/VehicleModels.h"
#include "scenes/VehicleTuning.h"

namespace {
constexpr float kDt = 0.02f;

struct Track {
  eng::Engine engine;
  eng::Scene* scene;
  cars::CarRigParts car;
  explicit Track(const cars::CarSettings& s) {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    scene = &engine.loadEmptyScene("Dyno");
    // A long straight of 400 m tiles: single-precision collision stays accurate on boxes of this size.
    for (int i = 0; i < 40; ++i) {
      eng::Object* tile = scene->createObject("Ground");
      tile->transform().setPosition({0, -0.5f, -9200.0f + 400.0f * float(i)});
      tile->add<eng::BoxCollider>()->setSize({200, 1, 400});
    }
    eng::Object* root = scene->createObject("Car");
    root->transform().setPosition({0, 0.05f, -9000});
    cars::CarBodyShape shape;
    shape.center = {0, s.wheelRadius + 0.45f, 0};
    shape.size = {s.track + 0.2f, 0.7f, s.wheelBase + 1.4f};
    car = cars::rigCar(*root, s, shape, {});
    scene->finishBuild();
    for (int i = 0; i < 50; ++i) engine.step(kDt);
  }
};

struct Result {
  float topSpeed = 0;
  float zeroToHundred = -1;
};

Result measure(int vehicle) {
  const cars::CarSettings s = vehicleTuning(vehicle);
  Track t(s);
  t.car.controller->overrideInput({1, 0, 0, false});
  Result r;
  for (int i = 0; i < int(60 / kDt); ++i) {
    t.engine.step(kDt);
    const float v = t.car.controller->speedKmh();
    r.topSpeed = std::max(r.topSpeed, v);
    if (r.zeroToHundred < 0 && v >= 100) r.zeroToHundred = float(i + 1) * kDt;
  }
  return r;
}

void BM_CarControllerStep(benchmark::State& state) {
  Track t(vehicleTuning(1));
  t.car.controller->overrideInput({1, 0, 0.3f, false});
  for (auto _ : state) t.engine.step(kDt);
  state.SetLabel("one frame = one physics step of a world holding one car on a straight of ground tiles");
}
BENCHMARK(BM_CarControllerStep)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
  std::printf("| car | name | mass kg | torque N·m | drive | limiter km/h | grip | spring N/m | top speed km/h (measured) | 0-100 km/h s |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (int k = 0; k < kVehicleCount; ++k) {
    if (k == kBikeVehicle) continue;
    const cars::CarSettings s = vehicleTuning(k);
    const Result r = measure(k);
    const char* drive = s.drive == cars::DriveType::Front ? "front" : (s.drive == cars::DriveType::Rear ? "rear" : "all");
    char zero[32];
    if (r.zeroToHundred < 0) std::snprintf(zero, sizeof zero, "not reached");
    else std::snprintf(zero, sizeof zero, "%.1f", double(r.zeroToHundred));
    std::printf("| %d | %s | %.0f | %.0f | %s | %.0f | %.2f | %.0f | %.0f | %s |\n", k, vehicleDefs()[std::size_t(k)].model,
                double(s.mass), double(s.maxTorque), drive, double(s.topSpeedKmh), double(s.sidewaysGrip), double(s.spring),
                double(r.topSpeed), zero);
  }
  std::fflush(stdout);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
