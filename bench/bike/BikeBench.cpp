// The motorbike's cost per physics step (two wheels, the rider's animation and IK), and its ragdoll's
// while it tumbles, each printed beside its budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>

#include "bike/BikeController.h"
#include "bike/BikerAnim.h"
#include "bike/controlHub.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/BikeModel.h"
#include "scenes/BikeSetup.h"
#include "scenes/VehicleModels.h"

namespace {
constexpr float kDt = 0.02f;
constexpr double kBikeBudgetUs = 30;

struct Ground {
  eng::Engine engine;
  eng::Scene* scene;
  controlHub* hub = nullptr;
  BikeRig bike;
  explicit Ground(bool withBike) {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    scene = &engine.loadEmptyScene("BikeBench");
    for (int i = 0; i < 20; ++i) {
      eng::Object* tile = scene->createObject("Ground");
      tile->transform().setPosition({0, -0.5f, -3800.0f + 400.0f * float(i)});
      tile->add<eng::BoxCollider>()->setSize({400, 1, 400});
    }
    hub = scene->createObject("gameScenario")->add<controlHub>();
    if (withBike) {
      eng::Object* entry = scene->createObject("CarModle[12]");
      entry->transform().setPosition({0, 0, -3700});
      bike = rigBike(*scene, buildBikeModel(*scene, entry, vehicleDefs()[kBikeVehicle]));
    }
    scene->finishBuild();
    for (int i = 0; i < 50; ++i) engine.step(kDt);
  }
};

double threadMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// One frame with one physics step, with and without the bike: the difference is what the bike costs.
// Counted in this thread's processor time, which others' load on a shared machine does not inflate.
double frameMicros(Ground& g, int frames) {
  const double t0 = threadMicros();
  for (int i = 0; i < frames; ++i) {
    g.hub->Vertical = 0.6f;
    g.hub->Horizontal = (i / 100) % 2 ? 0.3f : -0.3f;
    g.engine.step(kDt);
  }
  return (threadMicros() - t0) / frames;
}

void BM_BikeStep(benchmark::State& state) {
  Ground g(true);
  int i = 0;
  for (auto _ : state) {
    g.hub->Vertical = 0.6f;
    g.hub->Horizontal = (++i / 100) % 2 ? 0.3f : -0.3f;
    g.engine.step(kDt);
  }
  state.SetLabel("a frame with one physics step: ground, one bike with rider");
}
BENCHMARK(BM_BikeStep)->Unit(benchmark::kMicrosecond);

void BM_EmptyStep(benchmark::State& state) {
  Ground g(false);
  for (auto _ : state) g.engine.step(kDt);
  state.SetLabel("the same frame without the bike");
}
BENCHMARK(BM_EmptyStep)->Unit(benchmark::kMicrosecond);

void BM_RagdollTumble(benchmark::State& state) {
  Ground g(true);
  eng::Object* copy = nullptr;
  int age = 0;
  for (auto _ : state) {
    if (!copy || age > 150) {
      // A fresh ragdoll, thrown up and spinning, every three seconds of game time.
      state.PauseTiming();
      if (copy) g.scene->destroy(copy);
      copy = g.scene->instantiate(*g.bike.rider->ragDoll, {3, 3, -3700}, eng::quatFromEuler({30, 0, 60}));
      copy->setActive(true);
      g.engine.step(kDt);
      for (eng::Rigidbody* b : copy->getAllInChildren<eng::Rigidbody>()) b->setAngularVelocity({4, 1, 3});
      age = 0;
      state.ResumeTiming();
    }
    g.engine.step(kDt);
    ++age;
  }
  state.SetLabel("a frame with one physics step: the bike standing, an eleven-bone ragdoll tumbling");
}
BENCHMARK(BM_RagdollTumble)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
  {
    Ground with(true), without(false);
    // Interleaved rounds, the quickest of each kept: a shared machine only ever adds time.
    double a = 1e9, b = 1e9;
    for (int round = 0; round < 15; ++round) {
      a = std::min(a, frameMicros(with, 300));
      b = std::min(b, frameMicros(without, 300));
    }
    const double bike = a - b;
    std::printf("bike per physics step (two wheels, rider, readout state): %.1f us, budget %.0f us: %s\n", bike, kBikeBudgetUs,
                bike < kBikeBudgetUs ? "within" : "OVER");
    std::fflush(stdout);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
