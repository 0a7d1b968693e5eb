// Encodes samples as Ogg Vorbis with libvorbisenc, so that the decoder can be tested on files we make ourselves.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/PcmData.h"

namespace sdtest {

/// The whole Ogg Vorbis file; empty when the encoder refuses.
std::vector<std::uint8_t> encodeVorbis(const eng::PcmData& pcm);

}  // namespace sdtest
