// Per-frame audio update of a scene.
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace eng {

void AudioSystem::add(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}
void AudioSystem::remove(AudioSource* source) { std::erase(sources_, source); }
void AudioSystem::add(AudioListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}
void AudioSystem::remove(AudioListener* listener) { std::erase(listeners_, listener); }

void AudioSystem::lateFrame() {
  AudioModule* module = scene().engine().findModule<AudioModule>();
  if (!module || !module->hasOutput()) return;
  module->applyListenerVolume();
  // Deferred so that the mixer sees every change of this frame at once rather than half of them.
  alDeferUpdatesSOFT();
  if (!listeners_.empty()) {
    const Transform& t = listeners_.front()->object().transform();
    module->setListenerPose(t.position(), t.rotation());
  }
  for (AudioSource* s : sources_) s->sync();
  alProcessUpdatesSOFT();
}

}  // namespace eng
