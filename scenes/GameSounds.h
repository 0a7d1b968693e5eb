// Sounds that belong to the scenes' content, put together from the engine's synthesized clips.
#pragma once

#include "engine/audio/AudioClip.h"

/// One beep as each number of the start countdown appears, then the "GO" beep.
eng::AudioClipRef countdownSound(float startValue, float ratePerSecond);
