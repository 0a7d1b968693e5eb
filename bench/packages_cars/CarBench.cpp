// Drives every car of the showroom on flat ground: top speed and 0-100 km/h time, the heading change
// and sideways speed after taps of steering at speed, and the cost of one car controller with its four
// wheels per physics step. `--tables` prints the tables only.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/cars/CarController.h"
#include "packages/cars/CarRig.h"
#include "scenes/VehicleData.h"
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

// A tap of full left steering at a held speed, as a keyboard player makes one.
struct Tap {
  float headingChange = 0;  // degrees, after the car has settled (3 s from the tap)
  float worstHeading = 0;   // the largest change on the way
  float sideways = 0;       // the largest sideways speed, m/s
  bool reached = true;
};

float headingOf(const cars::CarController& c) { return c.transform().eulerAngles().y; }
float turnFrom(float from, float to) { return std::fmod(to - from + 540.0f, 360.0f) - 180.0f; }

Tap tap(int vehicle, float kmh, float seconds) {
  Track t(vehicleTuning(vehicle));
  cars::CarController& c = *t.car.controller;
  // Speed is held with a little throttle, as a player feathers the pedal.
  auto hold = [&](float steer) {
    c.overrideInput({std::clamp((kmh - c.speedKmh()) / 4.0f + 0.3f, 0.0f, 1.0f), 0, steer, false});
    t.engine.step(kDt);
  };
  Tap r;
  int steps = 0;
  while (c.speedKmh() < kmh && steps++ < int(40 / kDt)) {
    c.overrideInput({1, 0, 0, false});
    t.engine.step(kDt);
  }
  if (c.speedKmh() < kmh) r.reached = false;
  for (int i = 0; i < int(1 / kDt); ++i) hold(0);
  const float before = headingOf(c);
  for (int i = 0; i < int(3 / kDt); ++i) {
    hold(float(i) * kDt < seconds - 1e-4f ? -1.0f : 0.0f);
    const float turn = std::abs(turnFrom(before, headingOf(c)));
    r.worstHeading = std::max(r.worstHeading, turn);
    r.sideways = std::max(r.sideways, std::abs(glm::dot(t.car.body->velocity(), c.transform().right())));
  }
  r.headingChange = std::abs(turnFrom(before, headingOf(c)));
  return r;
}

void printTapTable() {
  std::printf("| car | name | %s |\n", "60 km/h: 0.1 s | 0.2 s | 0.3 s | 110 km/h: 0.1 s | 0.2 s | 0.3 s");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (int k = 0; k < kVehicleCount; ++k) {
    if (k == kBikeVehicle) continue;
    std::printf("| %d | %s |", k, vehicleDefs()[std::size_t(k)].model);
    for (float kmh : {60.0f, 110.0f})
      for (float seconds : {0.1f, 0.2f, 0.3f}) {
        const Tap r = tap(k, kmh, seconds);
        if (!r.reached) std::printf(" not reached |");
        else std::printf(" %.1f° / %.1f m/s%s |", double(r.worstHeading), double(r.sideways), r.worstHeading > 90 ? " SPIN" : "");
      }
    std::printf("\n");
    std::fflush(stdout);
  }
}

void BM_CarControllerStep(benchmark::State& state) {
  Track t(vehicleTuning(1));
  t.car.controller->overrideInput({1, 0, 0.3f, false});
  for (auto _ : state) t.engine.step(kDt);
  state.SetLabel("one frame = one physics step of a world holding one car on a straight of ground tiles");
}
BENCHMARK(BM_CarControllerStep)->Unit(benchmark::kMicrosecond);

void printSpeedTable() {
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
}
}  // namespace

int main(int argc, char** argv) {
  const bool tablesOnly = argc > 1 && std::strcmp(argv[1], "--tables") == 0;
  // The figures come from the shipped vehicles file, as in a run.
  if (const std::string fault = loadVehicleData(std::filesystem::path(SD_DATA_DIR) / "vehicles.xml"); !fault.empty()) {
    std::fprintf(stderr, "%s\n", fault.c_str());
    return 1;
  }
  printSpeedTable();
  std::printf("\nHeading change (largest on the way) and largest sideways speed after a tap of full left steering:\n\n");
  printTapTable();
  if (tablesOnly) return 0;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
