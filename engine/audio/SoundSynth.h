// The game's own sounds, made by code: engine layers, start, skid, countdown, win jingle, gear change, click.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

/// A sound made a slice of samples at a time, so that one frame need not make all of it.
class SoundJob {
 public:
  /// Sample i of the sound; called once for each i, in order, so it may carry state (a phase, noise).
  using Sample = std::function<float(std::size_t i)>;
  SoundJob(std::string name, std::size_t samples, Sample sample, float peak = 0.8f);
  /// Makes up to `samples` more samples; returns the clip once the last one is made, null before (and after).
  AudioClipRef run(std::size_t samples);
  AudioClipRef runToEnd() { return run(std::numeric_limits<std::size_t>::max()); }

 private:
  std::string name_;
  std::vector<float> samples_;
  std::size_t next_ = 0;
  Sample sample_;
  float peak_;
  bool done_ = false;
};

class SoundSynth {
 public:
  static constexpr int kRate = 44100;

  /// Low engine-speed layer; loops seamlessly (0.5 s, 44 Hz firing tone).
  static AudioClipRef engineIdle();
  /// High engine-speed layer; loops seamlessly (0.5 s, 110 Hz tone).
  static AudioClipRef engineHigh();
  /// Starter cranking that runs into the idle tone (0.9 s).
  static AudioClipRef engineStart();
  /// Tyre squeal with road noise (1 s, not looping).
  static AudioClipRef skid();
  /// The same four sounds, to be made a slice at a time.
  static std::shared_ptr<SoundJob> engineIdleJob();
  static std::shared_ptr<SoundJob> engineHighJob();
  static std::shared_ptr<SoundJob> engineStartJob();
  static std::shared_ptr<SoundJob> skidJob();
  /// One short beep of the start countdown.
  static AudioClipRef countdownBeep();
  /// The longer, higher beep for "GO".
  static AudioClipRef goBeep();
  /// A rising four-note jingle for the finish.
  static AudioClipRef winJingle();
  static AudioClipRef gearChange();
  static AudioClipRef buttonClick();
  /// A sine tone rounded to whole cycles, so that it loops without a click.
  static AudioClipRef tone(std::string name, float frequency, float seconds, float amplitude = 0.5f);
};

}  // namespace eng
