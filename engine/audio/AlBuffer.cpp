// OpenAL buffer upload and release.
#include "engine/audio/AlBuffer.h"

#include <utility>

#include <AL/al.h>

namespace eng {

// Uploads decoded 16-bit samples into an OpenAL buffer and ties its id to a single owner. Moves
// leave 0 behind, which release() skips, so the buffer is deleted once.
std::optional<AlBuffer> AlBuffer::create(const PcmData& pcm) {
  if (pcm.samples.empty() || (pcm.channels != 1 && pcm.channels != 2)) return std::nullopt;
  // Clears any error left by earlier calls, so the check below reports this one.
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR || id == 0) return std::nullopt;
  // Takes ownership before the upload, so a failed upload still deletes the id.
  AlBuffer buffer(id);
  alBufferData(id, pcm.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.samples.data(),
               ALsizei(pcm.samples.size() * sizeof(std::int16_t)), pcm.sampleRate);
  if (alGetError() != AL_NO_ERROR) return std::nullopt;
  return buffer;
}

AlBuffer::AlBuffer(AlBuffer&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

AlBuffer& AlBuffer::operator=(AlBuffer&& other) noexcept {
  if (this != &other) {
    release();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

AlBuffer::~AlBuffer() { release(); }

void AlBuffer::release() {
  if (id_) alDeleteBuffers(1, &id_);
  id_ = 0;
}

}  // namespace eng
