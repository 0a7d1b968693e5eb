// Cost per frame of 32 playing sources whose pitch and volume change every frame (target: under 0.2 ms).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"

namespace {

void playingSourcesWithChangingPitch(benchmark::State& state) {
  eng::Engine engine;  // headless: OpenAL's null output
  eng::Scene& scene = engine.loadEmptyScene("Bench");
  scene.finishBuild();
  const auto idle = eng::SoundSynth::engineIdle();
  const auto high = eng::SoundSynth::engineHigh();
  std::vector<eng::AudioSource*> sources;
  for (int i = 0; i < 32; ++i) {
    auto* s = scene.createObject("Engine" + std::to_string(i))->add<eng::AudioSource>();
    s->clip = i % 2 ? idle : high;
    s->loop = true;
    s->spatial = i % 4 == 0;
    s->play();
    sources.push_back(s);
  }
  if (engine.module<eng::AudioModule>().output() != eng::AudioOutput::Device) state.SkipWithError("no OpenAL output");
  auto& system = scene.system<eng::AudioSystem>();
  std::int64_t frame = 0;
  for (auto _ : state) {
    // What the bike's engine sound does every frame: pitch and volume from the engine speed.
    const float r = 0.5f + 0.5f * std::sin(float(frame++) * 0.05f);
    for (auto* s : sources) {
      s->pitch = 1 + r;
      s->volume = 1 - r;
    }
    system.lateFrame();
  }
  state.counters["sources"] = double(sources.size());
  state.SetLabel("one frame of 32 sources; target < 0.2 ms");
}
BENCHMARK(playingSourcesWithChangingPitch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
