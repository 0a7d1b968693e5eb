// Owns one OpenAL output device: a real or null driver device, or a loopback device we mix ourselves.
#pragma once

#include <optional>
#include <string>

#include <AL/alc.h>

namespace eng {

class AlDevice {
 public:
  /// Opens a device by name (empty: the default one); empty when the driver refuses.
  static std::optional<AlDevice> open(const std::string& name);
  /// A device with no driver behind it: its mix is rendered on request (see renderDiscard).
  static std::optional<AlDevice> openLoopback();

  AlDevice(AlDevice&& other) noexcept;
  AlDevice& operator=(AlDevice&& other) noexcept;
  AlDevice(const AlDevice&) = delete;
  AlDevice& operator=(const AlDevice&) = delete;
  ~AlDevice();

  ALCdevice* get() const { return device_; }
  bool isLoopback() const { return loopback_; }
  std::string name() const;

 private:
  AlDevice(ALCdevice* device, bool loopback) : device_(device), loopback_(loopback) {}
  void close();
  ALCdevice* device_ = nullptr;
  bool loopback_ = false;
};

}  // namespace eng
