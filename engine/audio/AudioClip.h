// A sound in memory: decoded from a WAV file, or made by code. Immutable once made.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/PcmData.h"

namespace eng {

class AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  /// Reads and decodes a file by its contents (WAV); nullptr and a log line when it is missing or damaged.
  static AudioClipRef load(const std::filesystem::path& file);
  /// Decodes file contents held in memory; nullptr and a log line naming the clip when they are damaged.
  static AudioClipRef decode(std::string name, std::span<const std::uint8_t> bytes);
  /// Mono samples in -1..1 (values outside are clipped); nullptr when there are none.
  static AudioClipRef fromSamples(std::string name, std::span<const float> mono, int sampleRate = 44100);
  static AudioClipRef fromPcm(std::string name, PcmData pcm);

  const std::string& name() const { return name_; }
  const PcmData& pcm() const { return pcm_; }
  int channels() const { return pcm_.channels; }
  int sampleRate() const { return pcm_.sampleRate; }
  std::size_t frames() const { return pcm_.frames(); }
  /// Length in seconds at pitch 1.
  float length() const { return pcm_.seconds(); }

  AudioClip(std::string name, PcmData pcm) : name_(std::move(name)), pcm_(std::move(pcm)) {}

 private:
  std::string name_;
  PcmData pcm_;
};

}  // namespace eng
