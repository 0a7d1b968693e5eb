// The game's own sounds, made by code: engine layers, start, skid, countdown, win jingle, gear change, click.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"

namespace eng {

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
