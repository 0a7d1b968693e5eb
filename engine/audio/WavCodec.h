// Reads and writes RIFF/WAVE sound files (integer PCM of 8 to 32 bits and IEEE float, mono or stereo).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/PcmData.h"

namespace eng {

class WavCodec {
 public:
  static bool looksLikeWav(std::span<const std::uint8_t> bytes);
  /// Decodes a whole file; empty with a reason in error when the data is damaged or of a kind we do not read.
  /// A data chunk longer than the file (a capture still being written) is cut to what is there.
  static std::optional<PcmData> decode(std::span<const std::uint8_t> bytes, std::string& error);
  /// A 16-bit PCM file of these samples.
  static std::vector<std::uint8_t> encode(const PcmData& pcm);
};

}  // namespace eng
