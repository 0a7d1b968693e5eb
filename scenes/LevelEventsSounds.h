// Sounds of the level events, put together from the engine's synthesized clips.
#pragma once

#include "engine/audio/AudioClip.h"

/// The finish: the win jingle, then a held major chord.
eng::AudioClipRef winSound();
