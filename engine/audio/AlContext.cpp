// OpenAL context creation and teardown.
#include "engine/audio/AlContext.h"

#include <utility>

#define AL_ALEXT_PROTOTYPES
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/audio/AlDevice.h"

namespace eng {

// Creates a context on an already open device, makes it current, and destroys it with its owner.
// Moving leaves null behind, so one object at a time destroys the context; it has to go before its
// device is closed.
std::optional<AlContext> AlContext::create(const AlDevice& device, int loopbackFrequency) {
  if (!device.get()) return std::nullopt;
  ALCcontext* c = nullptr;
  if (device.isLoopback()) {
    // A loopback device has no hardware format to follow, so layout, sample type and rate are
    // stated here. Rendering then yields two 16-bit samples per frame. The 0 ends the list.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                            ALC_FREQUENCY, loopbackFrequency, 0};
    c = alcCreateContext(device.get(), attrs);
  } else {
    c = alcCreateContext(device.get(), nullptr);
  }
  if (!c) return std::nullopt;
  AlContext context(c);
  context.makeCurrent();
  return context;
}

AlContext::AlContext(AlContext&& other) noexcept : context_(std::exchange(other.context_, nullptr)) {}

AlContext& AlContext::operator=(AlContext&& other) noexcept {
  if (this != &other) {
    destroy();
    context_ = std::exchange(other.context_, nullptr);
  }
  return *this;
}

AlContext::~AlContext() { destroy(); }

void AlContext::makeCurrent() const {
  if (context_ && alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

void AlContext::destroy() {
  if (!context_) return;
  // OpenAL does not allow the current context to be destroyed, so it is detached first.
  if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  context_ = nullptr;
}

}  // namespace eng
