// Voice management of an audio source: lazy voices, clip binding, one-shot reuse and per-frame updates.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace eng {

// Plays one main clip plus overlapping one-shots through voices taken from the audio module when
// first needed and kept for reuse until onDestroy(). Both play paths get the clip's buffer, then a
// voice, then send the settings through applyTo(); sync() sends them again so that later field
// changes reach sounding voices. The clip references held beside the voices keep the module from
// pruning a buffer while it plays. A clone copies the settings but starts with no voices or
// counts.
std::unique_ptr<Component> AudioSource::clone() const {
  auto c = std::make_unique<AudioSource>();
  c->clip = clip;
  c->loop = loop;
  c->playOnAwake = playOnAwake;
  c->pitch = pitch;
  c->volume = volume;
  c->spatial = spatial;
  c->minDistance = minDistance;
  c->maxDistance = maxDistance;
  return c;
}

void AudioSource::dumpFields(JsonWriter& j) const {
  j.field("clip", clip ? clip->name() : std::string());
  j.field("playing", isPlaying());
  j.field("pitch", double(pitch));
  j.field("volume", double(volume));
}

AudioModule& AudioSource::module() const { return engine().module<AudioModule>(); }

// NaN and infinity become 0, as do negative values, so OpenAL gets a finite pitch of at least 0.
float AudioSource::effectivePitch() const { return std::isfinite(pitch) ? std::max(pitch, 0.0f) : 0.0f; }
float AudioSource::effectiveVolume() const { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

// Activity is checked before the output, so a disabled source does not cause the device to open.
// The log flag is not reset, giving one message per source whatever the operation.
bool AudioSource::usable(const char* operation) {
  if (!isActiveAndEnabled()) {
    if (!disabledLogged_) {
      disabledLogged_ = true;
      logWarning(std::string("AudioSource on ") + object().name() + ": " + operation +
                 " while the source is disabled or inactive is ignored");
    }
    return false;
  }
  return module().ensureOpen();
}

void AudioSource::onEnable() {
  scene().system<AudioSystem>().add(this);
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
  // Stopped before leaving the system, since sync() no longer reaches the voices afterwards. They
  // are kept, so enabling again can reuse them.
  stop();
  if (auto* system = scene().findSystem<AudioSystem>()) system->remove(this);
}

void AudioSource::onDestroy() {
  // The main voice goes before boundClip_, so its clip, and with it the cached buffer, outlives
  // the voice's use of it.
  main_.reset();
  oneShots_.clear();
  boundClip_.reset();
}

void AudioSource::applyTo(AlSource& voice, float gain, bool looping) {
  voice.setPitch(effectivePitch());
  voice.setGain(gain);
  voice.setLooping(looping);
  voice.setRelative(!spatial);
  if (spatial) {
    const Vec3 p = transform().position();
    voice.setPosition({p.x, p.y, -p.z});  // OpenAL looks down -z
    // The maximum is raised to at least the minimum: 10 and 5 are sent as 10 and 10.
    voice.setDistances(std::max(minDistance, 0.0f), std::max(maxDistance, minDistance));
  } else {
    // Together with the relative flag, the zero offset puts the sound on the listener itself.
    voice.setPosition({0, 0, 0});
  }
}

void AudioSource::play() {
  if (!usable("play()")) return;
  if (!clip) {
    if (!noClipLogged_) {
      noClipLogged_ = true;
      logWarning("AudioSource on " + object().name() + ": play() with no clip");
    }
    return;
  }
  const unsigned buffer = module().bufferFor(clip);
  if (!buffer) return;
  if (!main_) main_ = module().newVoice();
  if (!main_) return;
  // Binding is needed only for a new clip. For the same one, play() on the voice already restarts
  // it from the beginning. Because boundClip_ is set here, a clip assigned just before play() is
  // not cut off by the next sync().
  if (boundClip_ != clip) {
    main_->setBuffer(buffer);
    boundClip_ = clip;
  }
  applyTo(*main_, effectiveVolume(), loop);
  main_->play();
  ++playCount_;
}

void AudioSource::stop() {
  if (main_) main_->stop();
  for (auto& v : oneShots_) {
    v.source.stop();
    v.clip.reset();
  }
}

void AudioSource::playOneShot(const AudioClipRef& shot, float volumeScale) {
  if (!shot || !usable("playOneShot()")) return;
  const unsigned buffer = module().bufferFor(shot);
  if (!buffer) return;
  Voice* voice = nullptr;
  // Finished voices are reused before a new one is requested, which keeps the pool as small as the
  // overlap requires.
  for (auto& v : oneShots_)
    if (!v.source.isPlaying()) {
      voice = &v;
      break;
    }
  if (!voice && oneShots_.size() < kMaxOneShots) {
    if (auto s = module().newVoice()) {
      oneShots_.push_back({std::move(*s), nullptr, 1, 0});
      voice = &oneShots_.back();
    }
  }
  // Reached when the pool is full or the output has no voices left. The lowest startedAt is the
  // oldest sound: with 1 to 8 playing, the ninth shot takes over voice 1 and is stamped 9. With no
  // voice at all, the shot is dropped.
  if (!voice) {
    if (oneShots_.empty()) return;
    voice = &*std::min_element(oneShots_.begin(), oneShots_.end(),
                               [](const Voice& a, const Voice& b) { return a.startedAt < b.startedAt; });
  }
  voice->source.setBuffer(buffer);
  voice->clip = shot;
  // The scale has no upper limit of its own; the product is capped below. Volume 0.5 with scale 3
  // gives 1.5 and is sent as 1.
  voice->volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
  voice->startedAt = ++oneShotCount_;
  applyTo(voice->source, std::min(effectiveVolume() * voice->volumeScale, 1.0f), false);
  voice->source.play();
}

bool AudioSource::isPlaying() const { return main_ && boundClip_ && main_->isPlaying(); }

int AudioSource::oneShotsPlaying() const {
  int n = 0;
  for (const auto& v : oneShots_)
    if (v.clip && v.source.isPlaying()) ++n;
  return n;
}

void AudioSource::sync() {
  if (main_ && boundClip_) {
    // The clip field was changed without a play(), so detaching silences the old sound, and
    // clearing boundClip_ makes the next play() bind afresh.
    if (clip != boundClip_) {
      main_->setBuffer(0);
      boundClip_.reset();
    } else {
      applyTo(*main_, effectiveVolume(), loop);
    }
  }
  for (auto& v : oneShots_) {
    if (!v.clip) continue;
    if (!v.source.isPlaying()) {
      v.clip.reset();  // lets the clip's buffer go once nobody else holds it
      continue;
    }
    applyTo(v.source, std::min(effectiveVolume() * v.volumeScale, 1.0f), false);
  }
}

}  // namespace eng
