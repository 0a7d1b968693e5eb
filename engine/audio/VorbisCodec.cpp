// Ogg Vorbis decoding with stb_vorbis (linked from the system's libstb).
#include "engine/audio/VorbisCodec.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace eng {

// Checks for the Ogg mark, lets stb_vorbis decode the whole file in memory and copies the result
// into a PcmData; each failure gives a reason and no data.
bool VorbisCodec::looksLikeOgg(std::span<const std::uint8_t> b) {
  return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0;
}

std::optional<PcmData> VorbisCodec::decode(std::span<const std::uint8_t> b, std::string& error) {
  if (!looksLikeOgg(b)) {
    error = "not an Ogg file";
    return std::nullopt;
  }
  // stb_vorbis takes the length as an int, so a larger size could not be passed on whole.
  if (b.size() > std::size_t(INT_MAX)) {
    error = "file too large";
    return std::nullopt;
  }
  int channels = 0, rate = 0;
  short* out = nullptr;
  const int frames = stb_vorbis_decode_memory(b.data(), int(b.size()), &channels, &rate, &out);
  if (frames <= 0 || !out) {
    // The caller owns the decoder's buffer, so each way out frees it; free accepts null.
    std::free(out);
    error = "damaged or not Vorbis";
    return std::nullopt;
  }
  if (channels != 1 && channels != 2) {
    std::free(out);
    error = std::to_string(channels) + " channels (only mono and stereo are read)";
    return std::nullopt;
  }
  PcmData pcm;
  pcm.channels = channels;
  pcm.sampleRate = rate;
  // Frames count samples per channel: 1000 stereo frames are 2000 values.
  pcm.samples.assign(out, out + std::size_t(frames) * std::size_t(channels));
  std::free(out);
  return pcm;
}

}  // namespace eng
