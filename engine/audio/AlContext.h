// Owns one OpenAL context on a device and makes it the current one.
#pragma once

#include <optional>

#include <AL/alc.h>

namespace eng {

class AlDevice;

class AlContext {
 public:
  /// A context on the device, made current; for a loopback device the mix format is fixed here.
  static std::optional<AlContext> create(const AlDevice& device, int loopbackFrequency);

  AlContext(AlContext&& other) noexcept;
  AlContext& operator=(AlContext&& other) noexcept;
  AlContext(const AlContext&) = delete;
  AlContext& operator=(const AlContext&) = delete;
  ~AlContext();

  ALCcontext* get() const { return context_; }
  void makeCurrent() const;

 private:
  explicit AlContext(ALCcontext* context) : context_(context) {}
  void destroy();
  ALCcontext* context_ = nullptr;
};

}  // namespace eng
