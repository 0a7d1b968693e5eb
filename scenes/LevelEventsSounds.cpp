// Level-event sounds.
#include "scenes/LevelEventsSounds.h"

#include <vector>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/GeneratedAssets.h"

namespace {
void mixAt(std::vector<float>& out, const eng::AudioClipRef& clip, float seconds, float gain) {
  if (!clip) return;
  const auto& pcm = clip->pcm();
  const std::size_t start = std::size_t(seconds * float(pcm.sampleRate));
  const std::size_t frames = pcm.frames();
  if (out.size() < start + frames) out.resize(start + frames, 0.0f);
  for (std::size_t i = 0; i < frames; ++i)
    out[start + i] += gain * float(pcm.samples[i * std::size_t(pcm.channels)]) / 32768.0f;
}
}  // namespace

namespace {
eng::AudioClipRef makeWinSound(const eng::AudioClipRef& jingle) {
  std::vector<float> mono;
  mixAt(mono, jingle, 0, 0.9f);
  // The chord lands as the jingle's last note rings, so the two read as one flourish.
  constexpr float kChordAt = 0.55f;
  for (float f : {523.25f, 659.25f, 783.99f})
    mixAt(mono, eng::SoundSynth::tone("win_chord", f, 0.9f, 0.2f), kChordAt, 1.0f);
  return eng::AudioClip::fromSamples("win", mono);
}
}  // namespace

eng::AudioClipRef winSound() {
  // Clips never change once made, so every scene load shares the one made first.
  static const eng::AudioClipRef clip = makeWinSound(eng::SoundSynth::winJingle());
  return clip;
}

eng::AudioClipRef winSound(eng::Engine& engine) {
  return engine.module<eng::GeneratedAssets>().get<eng::AudioClip>("win", [] { return winSound(); });
}

void prepareWinSound(eng::Engine& engine) {
  // In two frames: the jingle, then the chord mixed in.
  engine.module<eng::GeneratedAssets>().prepareInSteps<eng::AudioClip>("win", [jingle = eng::AudioClipRef()]() mutable {
    if (!jingle) {
      jingle = eng::SoundSynth::winJingle();
      return eng::AudioClipRef();
    }
    return makeWinSound(jingle);
  });
}
