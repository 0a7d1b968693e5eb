// Frame dispatch and store flush costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"

namespace {
// Times whole engine frames filled with one kind of work, and the save of a small preferences
// store. The two frame benchmarks fill an empty scene with N copies of a tiny behaviour, run one
// frame untimed, then time further frames and divide by N. The store benchmark uses no engine,
// only a temporary directory that it removes at the end.
struct Spinner : eng::Behaviour {
  float angle = 0;
  std::string_view typeName() const override { return "Spinner"; }
  void update() override { angle += engine().time().deltaTime(); }
};

struct Waiter : eng::Behaviour {
  std::string_view typeName() const override { return "Waiter"; }
  // About 31 years of game time, so no routine finishes during a run and the number waiting stays
  // at N.
  eng::Routine Wait() { co_await eng::WaitSeconds(1e9f); }
  void start() override { startRoutine(Wait()); }
};

// Frame cost with N per-frame behaviours, reported per behaviour.
void BM_FrameDispatchPerBehaviour(benchmark::State& state) {
  eng::Engine engine;
  auto& scene = engine.loadEmptyScene();
  for (int i = 0; i < state.range(0); ++i) scene.createObject("o")->add<Spinner>();
  scene.finishBuild();
  // Keeps the work of the first frame out of the timed loop.
  engine.step(0.016f);
  for (auto _ : state) engine.step(0.016f);
  // Inverted, the rate becomes seconds / (iterations × N): a 50 µs frame with 10000 behaviours
  // gives 5e-9, printed as 5n.
  state.counters["ns_per_behaviour"] =
      benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatchPerBehaviour)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Frame cost with N waiting routines (and no per-frame work), reported per routine.
void BM_FrameDispatchPerRoutine(benchmark::State& state) {
  eng::Engine engine;
  auto& scene = engine.loadEmptyScene();
  auto* holder = scene.createObject("holder");
  for (int i = 0; i < state.range(0); ++i) holder->add<Waiter>();
  scene.finishBuild();
  engine.step(0.016f);
  for (auto _ : state) engine.step(0.016f);
  state.counters["ns_per_routine"] =
      benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatchPerRoutine)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One write and the end-of-frame flush (with fsync) of a 100-key store.
void BM_StoreWriteAndFlush(benchmark::State& state) {
  char tmpl[] = "/tmp/sd-bench-store-XXXXXX";
  std::filesystem::path dir = mkdtemp(tmpl);
  eng::PreferencesStore store(dir / "preferences.txt", "bench");
  for (int i = 0; i < 100; ++i) store.setInt("key" + std::to_string(i), i);
  // Writes the initial keys before timing starts.
  store.flushIfDirty();
  int n = 0;
  for (auto _ : state) {
    // The value differs on every pass, so each flush has a real change to save.
    store.setInt("cashin", ++n);
    store.flushIfDirty();
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreWriteAndFlush)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
