// Opening the output with its fallbacks, buffer caching and the per-frame listener update.
#include "engine/audio/AudioModule.h"

#include <algorithm>
#include <cstdlib>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// OpenAL's frame is right-handed with -z forward; ours has +z forward.
Vec3 toAl(const Vec3& v) { return {v.x, v.y, -v.z}; }
}  // namespace

AudioModule::AudioModule(Engine& engine) : EngineModule(engine) {}

AudioModule::~AudioModule() {
  buffers_.clear();
  context_.reset();
  device_.reset();
}

void AudioModule::configure(AudioSettings settings) {
  if (output_ != AudioOutput::Closed) {
    logWarning("Audio: settings changed after the output opened; they are ignored");
    return;
  }
  settings_ = std::move(settings);
}

bool AudioModule::ensureOpen() {
  if (output_ != AudioOutput::Closed) return hasOutput();
  // OpenAL reads its driver list once per process, so the null driver must be chosen before the first open.
  const bool headless = engine().settings().headless;
  if (headless) setenv("ALSOFT_DRIVERS", "null", 0);

  device_ = AlDevice::open(settings_.device);
  if (device_) {
    context_ = AlContext::create(*device_, settings_.fallbackFrequency);
    if (!context_) device_.reset();
  }
  if (device_) {
    output_ = AudioOutput::Device;
    if (headless) {
      const char* drivers = std::getenv("ALSOFT_DRIVERS");
      logInfo(std::string("Audio: headless run, sound goes to OpenAL's \"") + (drivers ? drivers : "null") + "\" output");
    }
    return true;
  }
  const std::string what = settings_.device.empty() ? "the default sound device" : "sound device \"" + settings_.device + "\"";
  if (settings_.allowFallback) {
    device_ = AlDevice::openLoopback();
    if (device_) context_ = AlContext::create(*device_, settings_.fallbackFrequency);
    if (context_) {
      output_ = AudioOutput::Fallback;
      logWarning("Audio: cannot open " + what + "; sounds play on a silent output");
      return true;
    }
    device_.reset();
  }
  output_ = AudioOutput::None;
  logWarning("Audio: cannot open " + what + " and there is no silent output; sounds are off");
  return false;
}

void AudioModule::beginFrame() {
  if (!hasOutput()) return;
  context_->makeCurrent();
  applyListenerVolume();
  if (output_ == AudioOutput::Fallback) mixFallback(engine().time().unscaledDeltaTime());
}

void AudioModule::endFrame() {
  // Buffers of clips nobody holds any more are dropped now and then, not every frame.
  if (++framesSincePrune_ >= 120) {
    framesSincePrune_ = 0;
    pruneBuffers();
  }
}

void AudioModule::mixFallback(float seconds) {
  // The mix is rendered only so that sources advance as they would on a real device.
  fallbackCarry_ += double(std::clamp(seconds, 0.0f, 0.25f)) * settings_.fallbackFrequency;
  const auto frames = ALCsizei(fallbackCarry_);
  if (frames <= 0) return;
  fallbackCarry_ -= frames;
  scratch_.resize(std::size_t(frames) * 2);
  alcRenderSamplesSOFT(device_->get(), scratch_.data(), frames);
}

void AudioModule::pruneBuffers() {
  std::erase_if(buffers_, [](const auto& entry) { return entry.second.clip.expired(); });
}

unsigned AudioModule::bufferFor(const AudioClipRef& clip) {
  if (!clip || !ensureOpen()) return 0;
  context_->makeCurrent();
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    // The address may belong to a clip made after an earlier one was freed.
    if (it->second.clip.lock() == clip) return it->second.buffer.id();
    buffers_.erase(it);
  }
  auto buffer = AlBuffer::create(clip->pcm());
  if (!buffer) {
    logWarning("Audio: cannot upload sound " + clip->name() + "; it stays silent");
    return 0;
  }
  const unsigned id = buffer->id();
  buffers_.emplace(clip.get(), BufferEntry{clip, std::move(*buffer)});
  return id;
}

std::optional<AlSource> AudioModule::newVoice() {
  if (!ensureOpen()) return std::nullopt;
  context_->makeCurrent();
  auto voice = AlSource::create();
  if (!voice && !voicesLogged_) {
    voicesLogged_ = true;
    logWarning("Audio: the output has no more voices; further sounds are dropped");
  }
  return voice;
}

void AudioModule::applyListenerVolume() {
  if (!hasOutput()) return;
  // The game's listener volume (muted at a finish, on pause) under the player's master volume.
  const float v = engine().listenerVolume() * masterVolume_;
  if (v == appliedVolume_) return;
  appliedVolume_ = v;
  alListenerf(AL_GAIN, v);
}

void AudioModule::setListenerPose(const Vec3& position, const Quat& rotation) {
  if (!hasOutput()) return;
  const Vec3 p = toAl(position);
  const Vec3 f = toAl(rotation * Vec3(0, 0, 1));
  const Vec3 u = toAl(rotation * Vec3(0, 1, 0));
  const ALfloat orientation[] = {f.x, f.y, f.z, u.x, u.y, u.z};
  alListener3f(AL_POSITION, p.x, p.y, p.z);
  alListenerfv(AL_ORIENTATION, orientation);
}

}  // namespace eng
