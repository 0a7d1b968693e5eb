// Decodes Ogg Vorbis sound files (mono or stereo) through stb_vorbis.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/PcmData.h"

namespace eng {

class VorbisCodec {
 public:
  static bool looksLikeOgg(std::span<const std::uint8_t> bytes);
  /// Decodes a whole file; empty with a reason in error when it is damaged or has more than two channels.
  static std::optional<PcmData> decode(std::span<const std::uint8_t> bytes, std::string& error);
};

}  // namespace eng
