// The scenes' sounds. Synthesis is costly (a car's idle loop and squeal took most of a GamePlay load when
// each of the 26 cars made its own), so each clip is made once per process and shared.
// Countdown sound: the beeps are laid at the moments the rounded count changes, so sound and numbers agree.
#include "scenes/GameSounds.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/GeneratedAssets.h"
#include "gameplay/CountDown.h"
#include "scenes/LevelEventsSounds.h"

namespace {
void mixAt(std::vector<float>& out, const eng::AudioClipRef& clip, float seconds) {
  if (!clip) return;
  const auto& pcm = clip->pcm();
  const std::size_t start = std::size_t(seconds * float(pcm.sampleRate));
  const std::size_t frames = pcm.frames();
  if (out.size() < start + frames) out.resize(start + frames, 0.0f);
  for (std::size_t i = 0; i < frames; ++i) out[start + i] += float(pcm.samples[i * std::size_t(pcm.channels)]) / 32768.0f;
}
}  // namespace

eng::AudioClipRef countdownSound(float startValue, float ratePerSecond) {
  std::vector<float> mono;
  const eng::AudioClipRef beep = eng::SoundSynth::countdownBeep();
  // The shown number changes when the count passes a half: 3 -> 2 at 2.5, 2 -> 1 at 1.5; "GO" comes below 1.
  mixAt(mono, beep, 0);
  for (float edge = std::floor(startValue - 0.5f) + 0.5f; edge > 1.0f; edge -= 1.0f)
    if (edge < startValue) mixAt(mono, beep, (startValue - edge) / ratePerSecond);
  mixAt(mono, eng::SoundSynth::goBeep(), (startValue - 1.0f) / ratePerSecond);
  return eng::AudioClip::fromSamples("countdown", mono);
}

namespace {
std::string countdownKey(float startValue, float ratePerSecond) {
  return "countdown " + std::to_string(startValue) + " " + std::to_string(ratePerSecond);
}
}  // namespace

eng::AudioClipRef countdownSound(eng::Engine& engine, float startValue, float ratePerSecond) {
  const std::string key = countdownKey(startValue, ratePerSecond);
  return engine.module<eng::GeneratedAssets>().get<eng::AudioClip>(key, [&] { return countdownSound(startValue, ratePerSecond); });
}

eng::AudioClipRef engineIdleSound(eng::Engine& engine) {
  return engine.module<eng::GeneratedAssets>().get<eng::AudioClip>("engine idle", eng::SoundSynth::engineIdle);
}

eng::AudioClipRef skidSound(eng::Engine& engine) {
  return engine.module<eng::GeneratedAssets>().get<eng::AudioClip>("skid", eng::SoundSynth::skid);
}

eng::AudioClipRef sharedSound(eng::Engine& engine, const std::string& name, eng::AudioClipRef (*make)()) {
  return engine.module<eng::GeneratedAssets>().get<eng::AudioClip>(name, make);
}

namespace {
// Queues a long clip to be made a slice of this many seconds of sound each frame (about 2 ms of work
// for the richest engine tone), so that no frame of the title screens stalls on it.
void prepareInSlices(eng::GeneratedAssets& assets, std::string name, std::shared_ptr<eng::SoundJob> (*start)(), float seconds) {
  const auto slice = std::size_t(std::lround(seconds * float(eng::SoundSynth::kRate)));
  assets.prepareInSteps<eng::AudioClip>(std::move(name), [start, slice, job = std::shared_ptr<eng::SoundJob>()]() mutable {
    if (!job) job = start();
    return job->run(slice);
  });
}
}  // namespace

void prepareGameSounds(eng::Engine& engine) {
  auto& assets = engine.module<eng::GeneratedAssets>();
  prepareInSlices(assets, "engine idle", eng::SoundSynth::engineIdleJob, 0.2f);
  prepareInSlices(assets, "skid", eng::SoundSynth::skidJob, 0.5f);
  prepareWinSound(engine);
  prepareInSlices(assets, "engine high", eng::SoundSynth::engineHighJob, 0.125f);
  prepareInSlices(assets, "engine start", eng::SoundSynth::engineStartJob, 0.25f);
  assets.prepare<eng::AudioClip>("gear change", eng::SoundSynth::gearChange);
  assets.prepare<eng::AudioClip>(countdownKey(kCountdownStart, CountDown::kRate),
                                 [] { return countdownSound(kCountdownStart, CountDown::kRate); });
}
