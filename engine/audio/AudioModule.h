// The audio service: owns the OpenAL device and context, the clips' buffers, and the global listener volume.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AlBuffer.h"
#include "engine/audio/AlContext.h"
#include "engine/audio/AlDevice.h"
#include "engine/audio/AlSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"

namespace eng {

struct AudioSettings {
  /// Device to open; empty for the system's default one.
  std::string device{};
  /// When no device opens, mix into a device of our own that is rendered each frame and thrown away,
  /// so that sounds still start, play for their length and end.
  bool allowFallback = true;
  int fallbackFrequency = 44100;
};

enum class AudioOutput {
  Closed,    // not opened yet
  Device,    // a driver's device (a sound card, the null output or the wave-file writer)
  Fallback,  // no driver: our own silent mix
  None       // nothing at all: sources are silent no-ops
};

class AudioModule : public EngineModule {
 public:
  explicit AudioModule(Engine& engine);
  ~AudioModule() override;

  /// Takes effect when the output opens, so call it before the first sound; later calls are logged and ignored.
  void configure(AudioSettings settings);
  /// Opens the output on first use. Headless runs use OpenAL's null output unless ALSOFT_DRIVERS says otherwise.
  bool ensureOpen();
  AudioOutput output() const { return output_; }
  bool hasOutput() const { return output_ == AudioOutput::Device || output_ == AudioOutput::Fallback; }
  std::string deviceName() const { return device_ ? device_->name() : std::string(); }

  /// Applies the listener volume and advances the fallback mix.
  void beginFrame() override;
  void endFrame() override;

  /// The clip's buffer, uploaded on first use; 0 without output.
  unsigned bufferFor(const AudioClipRef& clip);
  /// A fresh voice; empty (and one log line per run) when the output has no more.
  std::optional<AlSource> newVoice();
  /// Sends the engine's listener volume, times the master volume, to OpenAL when it changed.
  void applyListenerVolume();
  /// The player's overall volume, 0 to 1 (a desktop setting), on top of whatever the game sets.
  void setMasterVolume(float v) { masterVolume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }
  float masterVolume() const { return masterVolume_; }
  /// The gain last sent to OpenAL (-1 before the first).
  float appliedGain() const { return appliedVolume_; }
  /// Where the listener stands, in engine coordinates (y up, z forward).
  void setListenerPose(const Vec3& position, const Quat& rotation);

 private:
  void mixFallback(float seconds);
  void pruneBuffers();

  AudioSettings settings_;
  AudioOutput output_ = AudioOutput::Closed;
  // Declared in this order so that buffers go before the context and the context before the device.
  std::optional<AlDevice> device_;
  std::optional<AlContext> context_;
  struct BufferEntry {
    std::weak_ptr<const AudioClip> clip;
    AlBuffer buffer;
  };
  std::unordered_map<const AudioClip*, BufferEntry> buffers_;
  std::vector<std::int16_t> scratch_{};
  double fallbackCarry_ = 0;
  float appliedVolume_ = -1;
  float masterVolume_ = 1;
  bool voicesLogged_ = false;
  int framesSincePrune_ = 0;
};

}  // namespace eng
