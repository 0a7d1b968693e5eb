// Sound making: additive tones, filtered noise and envelopes. Deterministic, so every run sounds the same.
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace eng {

namespace {
// Builds clips as float samples at 44100 Hz from sine sums, seeded noise and envelopes. The longer
// sounds are SoundJobs: a callable makes one sample per index, run() stores them slice by slice,
// and the last slice hands the buffer to finish(). The short sounds fill their buffer in one loop
// and end in finish() too, which scales the loudest sample to a set peak. tone() goes round
// finish(), so its amplitude is kept as given. Each sound owns its noise generators and phase, so
// making one never changes another.
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// For the free functions here; inside SoundSynth's own methods the name kRate finds the class's
// int constant of the same value.
constexpr float kRate = float(SoundSynth::kRate);

// Rounds to the nearest sample, because truncation could lose one when the float product falls
// just under a whole number; 0.5 s gives 22050.
std::size_t samplesFor(float seconds) { return std::size_t(std::lround(seconds * kRate)); }

class Noise {
 public:
  // A xorshift generator stays at zero for ever once it is there, so seed 0 becomes 1.
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The state runs from 1 to 2^32 - 1, so dividing by 2^31 and taking off 1 gives about -1 to 1.
    return float(state_) / 2147483648.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

/// White noise through a one-pole low-pass; run twice round the buffer so that its end meets its start.
std::vector<float> loopedNoise(std::size_t n, float cutoffHz, std::uint32_t seed) {
  Noise noise(seed);
  std::vector<float> white(n), out(n);
  for (auto& w : white) w = noise.next();
  // The share of the distance to the input that y moves per sample: a 400 Hz cutoff gives about
  // 0.055, 2500 Hz about 0.30.
  const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / kRate);
  float y = 0;
  // y carries over between the passes. The first only settles the filter and its output is
  // overwritten; in the second, out[0] follows on from the end of the buffer.
  for (int pass = 0; pass < 2; ++pass)
    for (std::size_t i = 0; i < n; ++i) out[i] = y += a * (white[i] - y);
  return out;
}

/// Harmonics 1..count of f with amplitude 1/n^tilt; f must fit whole cycles in the buffer for a clean loop.
/// The weights n^tilt are worked out once per sound, not once per sample.
class Harmonics {
 public:
  Harmonics(int count, float tilt) {
    // Tilt sets how fast the upper harmonics fade: harmonic 4 has weight 4 at tilt 1, but only
    // about 3 at tilt 0.8, which sounds brighter.
    for (int h = 1; h <= count; ++h) weights_.push_back(std::pow(float(h), tilt));
  }
  float operator()(float phase) const {
    float s = 0;
    for (std::size_t h = 1; h <= weights_.size(); ++h) s += std::sin(phase * float(h)) / weights_[h - 1];
    return s;
  }

 private:
  std::vector<float> weights_;
};

/// Attack and release ramps in seconds.
float envelope(std::size_t i, std::size_t n, float attack, float release) {
  const float t = float(i) / kRate, end = float(n) / kRate;
  float e = 1;
  // A ramp of 0 seconds is skipped, which also avoids dividing by zero.
  if (attack > 0 && t < attack) e = t / attack;
  // Where the ramps overlap the lower one wins. With a 0.15 s release, a sample 0.05 s before the
  // end gets a third of full level.
  if (release > 0 && end - t < release) e = std::min(e, (end - t) / release);
  return std::max(e, 0.0f);
}

// Finds the loudest absolute sample and scales all by peak / m, so a loudest value of 1.6 with
// peak 0.8 halves everything. A silent buffer is left alone, as there is nothing to divide by.
AudioClipRef finish(std::string name, std::vector<float> s, float peak = 0.8f) {
  float m = 0;
  for (float v : s) m = std::max(m, std::abs(v));
  if (m > 0)
    for (float& v : s) v *= peak / m;
  return AudioClip::fromSamples(std::move(name), s, SoundSynth::kRate);
}

/// An engine tone whose fundamental makes exactly `cycles` cycles in the loop.
std::shared_ptr<SoundJob> engineLayer(std::string name, int cycles, int partials, float tilt, float noiseLevel, std::uint32_t seed) {
  const std::size_t n = samplesFor(0.5f);
  // 22 cycles in half a second make 44 Hz, 55 make 110 Hz.
  const float f = float(cycles) / 0.5f;
  // Filtered in full when the job is created, not in slices, since the filter has to go round the
  // whole buffer before its first sample is final.
  auto rumble = loopedNoise(n, 400.0f, seed);
  return std::make_shared<SoundJob>(std::move(name), n, [=, harmonics = Harmonics(partials, tilt), rumble = std::move(rumble)](std::size_t i) {
    const float phase = kTwoPi * f * float(i) / kRate;
    // A firing pulse at half the fundamental gives the uneven beat of a single cylinder.
    const float beat = 0.75f + 0.25f * std::sin(phase * 0.5f);
    return beat * harmonics(phase) + noiseLevel * rumble[i];
  });
}

// The sum can go above 1; callers leave it to finish() to bring the level down.
float note(float f, float t) { return std::sin(kTwoPi * f * t) + 0.3f * std::sin(2 * kTwoPi * f * t) + 0.1f * std::sin(3 * kTwoPi * f * t); }
}  // namespace

SoundJob::SoundJob(std::string name, std::size_t samples, Sample sample, float peak)
    : name_(std::move(name)), samples_(samples), sample_(std::move(sample)), peak_(peak) {}

// Yields the clip from exactly one call. The peak is known only after the last sample, so scaling
// waits until then; name and buffer are moved out at that point, and done_ keeps later calls away
// from them.
AudioClipRef SoundJob::run(std::size_t samples) {
  if (done_) return nullptr;
  // Compares what is left with the request before adding, because runToEnd() passes the largest
  // size_t and next_ + samples would wrap round.
  const std::size_t end = samples_.size() - next_ > samples ? next_ + samples : samples_.size();
  for (; next_ < end; ++next_) samples_[next_] = sample_(next_);
  if (next_ < samples_.size()) return nullptr;
  done_ = true;
  return finish(std::move(name_), std::move(samples_), peak_);
}

std::shared_ptr<SoundJob> SoundSynth::engineIdleJob() { return engineLayer("engine_idle", 22, 12, 1.0f, 0.6f, 11); }
// More partials and a smaller tilt than the idle layer, so more of the sound lies in the upper
// harmonics.
std::shared_ptr<SoundJob> SoundSynth::engineHighJob() { return engineLayer("engine_high", 55, 20, 0.8f, 0.9f, 23); }

std::shared_ptr<SoundJob> SoundSynth::engineStartJob() {
  const std::size_t n = samplesFor(0.9f);
  return std::make_shared<SoundJob>("engine_start", n, [n, harmonics = Harmonics(10, 1.0f), noise = Noise(5), phase = 0.0f](std::size_t i) mutable {
    const float t = float(i) / kRate;
    // Rises from 20 Hz to 44 Hz over 0.7 s, then holds; at 0.35 s it is 32 Hz.
    const float f = 20.0f + 24.0f * std::min(t / 0.7f, 1.0f);  // cranking speeds up to the idle tone
    // Phase is summed step by step because f changes; working it out as f * t would give the wrong
    // pitch during the rise. This relies on samples being made in order.
    phase += kTwoPi * f / kRate;
    const float crank = 0.6f + 0.4f * std::sin(kTwoPi * 8.0f * t);
    return envelope(i, n, 0.02f, 0.15f) * (crank * harmonics(phase) + 0.3f * noise.next());
  });
}

std::shared_ptr<SoundJob> SoundSynth::skidJob() {
  const std::size_t n = samplesFor(1.0f);
  return std::make_shared<SoundJob>("skid", n, [n, hiss = loopedNoise(n, 2500.0f, 7), low = loopedNoise(n, 300.0f, 8), phase = 0.0f](std::size_t i) mutable {
    const float t = float(i) / kRate;
    // The pitch sways between 910 and 990 Hz seven times a second, so the phase is summed here as
    // well.
    phase += kTwoPi * (950.0f + 40.0f * std::sin(kTwoPi * 7.0f * t)) / kRate;
    // Band-limited hiss: the difference of two low-passes keeps the road-noise band.
    return envelope(i, n, 0.03f, 0.2f) * (0.5f * std::sin(phase) + 0.2f * std::sin(2 * phase) + 1.5f * (hiss[i] - low[i]));
  });
}

AudioClipRef SoundSynth::engineIdle() { return engineIdleJob()->runToEnd(); }
AudioClipRef SoundSynth::engineHigh() { return engineHighJob()->runToEnd(); }
AudioClipRef SoundSynth::engineStart() { return engineStartJob()->runToEnd(); }
AudioClipRef SoundSynth::skid() { return skidJob()->runToEnd(); }

AudioClipRef SoundSynth::countdownBeep() {
  const std::size_t n = samplesFor(0.18f);
  std::vector<float> s(n);
  for (std::size_t i = 0; i < n; ++i) s[i] = envelope(i, n, 0.005f, 0.06f) * note(880.0f, float(i) / kRate);
  return finish("countdown_beep", std::move(s), 0.7f);
}

AudioClipRef SoundSynth::goBeep() {
  const std::size_t n = samplesFor(0.45f);
  std::vector<float> s(n);
  for (std::size_t i = 0; i < n; ++i) s[i] = envelope(i, n, 0.005f, 0.15f) * note(1320.0f, float(i) / kRate);
  return finish("go_beep", std::move(s), 0.7f);
}

AudioClipRef SoundSynth::winJingle() {
  const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};  // C5 E5 G5 C6
  const float step = 0.13f, last = 0.7f;
  const std::size_t n = samplesFor(3 * step + last);
  std::vector<float> s(n, 0.0f);
  for (int k = 0; k < 4; ++k) {
    const std::size_t begin = samplesFor(float(k) * step);
    // The first three notes last 0.208 s but start 0.13 s apart, so each overlaps the next by
    // 0.078 s. The last takes the rest of the buffer.
    const std::size_t len = k < 3 ? samplesFor(step * 1.6f) : n - begin;  // notes ring into the next one
    for (std::size_t i = 0; i < len && begin + i < n; ++i) {
      const float t = float(i) / kRate;
      // Added, not assigned, so that a new note does not cut off the one still ringing.
      s[begin + i] += envelope(i, len, 0.005f, k < 3 ? 0.08f : 0.4f) * std::exp(-t * 2.0f) * note(notes[k], t);
    }
  }
  return finish("win_jingle", std::move(s));
}

AudioClipRef SoundSynth::gearChange() {
  const std::size_t n = samplesFor(0.15f);
  Noise noise(3);
  std::vector<float> s(n);
  for (std::size_t i = 0; i < n; ++i) {
    const float t = float(i) / kRate;
    // Noise is drawn only in the first 10 ms and fades linearly, to half at 5 ms.
    const float click = t < 0.01f ? (1.0f - t / 0.01f) * noise.next() : 0.0f;
    s[i] = envelope(i, n, 0.001f, 0.03f) * (std::exp(-t * 30.0f) * std::sin(kTwoPi * 70.0f * t) + 0.6f * click);
  }
  return finish("gear_change", std::move(s));
}

AudioClipRef SoundSynth::buttonClick() {
  const std::size_t n = samplesFor(0.04f);
  Noise noise(9);
  std::vector<float> s(n);
  for (std::size_t i = 0; i < n; ++i) {
    const float t = float(i) / kRate;
    s[i] = envelope(i, n, 0.0005f, 0.01f) * std::exp(-t * 120.0f) * (std::sin(kTwoPi * 2500.0f * t) + 0.3f * noise.next());
  }
  return finish("button_click", std::move(s), 0.6f);
}

AudioClipRef SoundSynth::tone(std::string name, float frequency, float seconds, float amplitude) {
  const float cycles = std::max(1.0f, std::round(frequency * seconds));
  // The length is rounded so that the sine ends where it starts.
  const std::size_t n = std::max<std::size_t>(1, std::size_t(std::lround(cycles * kRate / frequency)));
  // Frequency is worked out again from the rounded length. 440 Hz for 0.01 s becomes 4 cycles in
  // 401 samples, about 439.9 Hz.
  const float f = cycles * kRate / float(n);
  std::vector<float> s(n);
  for (std::size_t i = 0; i < n; ++i) s[i] = amplitude * std::sin(kTwoPi * f * float(i) / kRate);
  return AudioClip::fromSamples(std::move(name), s, kRate);
}

}  // namespace eng
