// Sounds of the level events, put together from the engine's synthesized clips.
#pragma once

#include "engine/audio/AudioClip.h"

namespace eng {
class Engine;
}

/// The finish: the win jingle, then a held major chord.
eng::AudioClipRef winSound();
/// The same, made once per process and shared by every level's finish.
eng::AudioClipRef winSound(eng::Engine& engine);
/// Queues the finish sound to be made in the frames before a scene asks for it.
void prepareWinSound(eng::Engine& engine);
