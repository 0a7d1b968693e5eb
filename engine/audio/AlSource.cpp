// OpenAL source calls.
#include "engine/audio/AlSource.h"

#include <utility>

#include <AL/al.h>

namespace eng {

// Allocates an OpenAL source, forwards settings and playback calls to it, and frees it with its
// owner. The setters do not check the id or read back errors, so they expect a live voice and its
// context to be current. A moved-from voice holds 0, which release() skips.
std::optional<AlSource> AlSource::create() {
  alGetError();
  ALuint id = 0;
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR || id == 0) return std::nullopt;
  return AlSource(id);
}

AlSource::AlSource(AlSource&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

AlSource& AlSource::operator=(AlSource&& other) noexcept {
  if (this != &other) {
    release();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

AlSource::~AlSource() { release(); }

void AlSource::release() {
  if (!id_) return;
  alSourceStop(id_);
  // Detaching ends this source's use of the buffer, which OpenAL will not delete while it is
  // attached.
  alSourcei(id_, AL_BUFFER, 0);
  alDeleteSources(1, &id_);
  id_ = 0;
}

void AlSource::setBuffer(unsigned buffer) {
  // OpenAL rejects a buffer change on a playing or paused source, so it is stopped first.
  alSourceStop(id_);
  alSourcei(id_, AL_BUFFER, ALint(buffer));
}

void AlSource::setPitch(float pitch) { alSourcef(id_, AL_PITCH, pitch); }
void AlSource::setGain(float gain) { alSourcef(id_, AL_GAIN, gain); }
void AlSource::setLooping(bool loop) { alSourcei(id_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE); }
void AlSource::setRelative(bool relative) { alSourcei(id_, AL_SOURCE_RELATIVE, relative ? AL_TRUE : AL_FALSE); }
void AlSource::setPosition(const Vec3& p) { alSource3f(id_, AL_POSITION, p.x, p.y, p.z); }

void AlSource::setDistances(float reference, float maximum) {
  alSourcef(id_, AL_REFERENCE_DISTANCE, reference);
  alSourcef(id_, AL_MAX_DISTANCE, maximum);
}

void AlSource::play() { alSourcePlay(id_); }
void AlSource::stop() { alSourceStop(id_); }

bool AlSource::isPlaying() const {
  // Keeps this value if the query fails, so a failed query counts as not playing.
  ALint state = AL_STOPPED;
  alGetSourcei(id_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

}  // namespace eng
