// OpenAL device opening and closing.
#include "engine/audio/AlDevice.h"

#include <utility>

#define AL_ALEXT_PROTOTYPES
#include <AL/alc.h>
#include <AL/alext.h>

namespace eng {

// Opens either a named output device or a loopback one, and remembers which, because context
// creation needs a mix format for the loopback kind. The handle has one owner: moves null it, and
// close() skips null.
std::optional<AlDevice> AlDevice::open(const std::string& name) {
  ALCdevice* d = alcOpenDevice(name.empty() ? nullptr : name.c_str());
  if (!d) return std::nullopt;
  return AlDevice(d, false);
}

std::optional<AlDevice> AlDevice::openLoopback() {
  // Asked with a null device because none is open yet; the loopback call below belongs to this
  // extension.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return std::nullopt;
  ALCdevice* d = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!d) return std::nullopt;
  return AlDevice(d, true);
}

AlDevice::AlDevice(AlDevice&& other) noexcept
    : device_(std::exchange(other.device_, nullptr)), loopback_(other.loopback_) {}

AlDevice& AlDevice::operator=(AlDevice&& other) noexcept {
  if (this != &other) {
    close();
    device_ = std::exchange(other.device_, nullptr);
    loopback_ = other.loopback_;
  }
  return *this;
}

AlDevice::~AlDevice() { close(); }

void AlDevice::close() {
  // OpenAL refuses to close a device that still has contexts, so those must be destroyed earlier.
  if (device_) alcCloseDevice(device_);
  device_ = nullptr;
}

std::string AlDevice::name() const {
  if (!device_) return {};
  const ALCchar* n = alcGetString(device_, ALC_DEVICE_SPECIFIER);
  return n ? n : "";
}

}  // namespace eng
