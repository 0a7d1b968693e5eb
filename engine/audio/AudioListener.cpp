// Listener registration with the scene's audio system.
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"

namespace eng {

void AudioListener::onEnable() { scene().system<AudioSystem>().add(this); }

void AudioListener::onDisable() {
  if (auto* system = scene().findSystem<AudioSystem>()) system->remove(this);
}

}  // namespace eng
