// Decoded sound: interleaved signed 16-bit samples with their channel count and rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

struct PcmData {
  int channels = 1;
  int sampleRate = 44100;
  std::vector<std::int16_t> samples;

  std::size_t frames() const { return channels > 0 ? samples.size() / std::size_t(channels) : 0; }
  float seconds() const { return sampleRate > 0 ? float(frames()) / float(sampleRate) : 0.0f; }
};

}  // namespace eng
