// Sounds that belong to the scenes' content, put together from the engine's synthesized clips.
#pragma once

#include <string>

#include "engine/audio/AudioClip.h"

namespace eng {
class Engine;
}

/// The cars' engine-idle loop and tyre squeal, synthesised once per process and shared by every car.
eng::AudioClipRef engineIdleSound(eng::Engine& engine);
eng::AudioClipRef skidSound(eng::Engine& engine);
/// Any synthesised clip, made once per process under this name (the bike's engine start, gears, ...).
eng::AudioClipRef sharedSound(eng::Engine& engine, const std::string& name, eng::AudioClipRef (*make)());
/// Queues the shared clips of the gameplay scene to be made in the frames before it is first loaded.
void prepareGameSounds(eng::Engine& engine);

/// The start countdown counts from here (3, 2, 1, "GO"); its sound is made ahead for this start.
inline constexpr float kCountdownStart = 3.0f;
/// One beep as each number of the start countdown appears, then the "GO" beep.
eng::AudioClipRef countdownSound(float startValue, float ratePerSecond);
/// The same, made once per process for each start value and rate.
eng::AudioClipRef countdownSound(eng::Engine& engine, float startValue, float ratePerSecond);
