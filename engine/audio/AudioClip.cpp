// Clip making: file reading, format detection and the checks that keep bad sound data out of the mixer.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/WavCodec.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"

namespace eng {

// Builds clips by one path: load reads a file and passes its bytes to decode, while decode and
// fromSamples each fill a PcmData and hand it to fromPcm, which checks it before constructing the
// clip. A failure at each stage is logged and returned as nullptr, so callers must test the
// result.
AudioClipRef AudioClip::load(const std::filesystem::path& file) {
  const FileReadResult read = readBoundedFile(file, FileCaps::kAsset);
  if (!read) {
    logWarning("Audio: " + read.message + "; the sound stays silent");
    return nullptr;
  }
  // The span only borrows read.bytes, so read must outlive the decode call.
  const auto* data = reinterpret_cast<const std::uint8_t*>(read.bytes->data());
  return decode(file.string(), std::span<const std::uint8_t>(data, read.bytes->size()));
}

AudioClipRef AudioClip::decode(std::string name, std::span<const std::uint8_t> bytes) {
  std::string error;
  std::optional<PcmData> pcm;
  if (WavCodec::looksLikeWav(bytes)) {
    pcm = WavCodec::decode(bytes, error);
  } else if (bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "OggS")) {
    // Every sound the game plays is made by code or read as WAV; no decoder is linked for Ogg.
    error = "Ogg files are not read, only WAV";
  } else {
    error = bytes.empty() ? "empty file" : "not a WAV file";
  }
  if (!pcm) {
    logWarning("Audio: cannot decode sound " + name + ": " + error + "; the sound stays silent");
    return nullptr;
  }
  return fromPcm(std::move(name), std::move(*pcm));
}

AudioClipRef AudioClip::fromSamples(std::string name, std::span<const float> mono, int sampleRate) {
  PcmData pcm;
  pcm.channels = 1;
  pcm.sampleRate = sampleRate;
  pcm.samples.reserve(mono.size());
  for (float v : mono) {
    // Clamping lets NaN through, so non-finite values become silence first. Full scale maps to
    // 32767 and -32767, and 0.5 gives 16383.5, which lround takes to 16384.
    const float c = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    pcm.samples.push_back(std::int16_t(std::lround(c * 32767.0f)));
  }
  return fromPcm(std::move(name), std::move(pcm));
}

AudioClipRef AudioClip::fromPcm(std::string name, PcmData pcm) {
  // The channel test must precede the modulo, which would divide by zero for 0 channels. Stereo
  // with 5 samples leaves remainder 1, an incomplete frame, and is refused.
  if (pcm.samples.empty() || (pcm.channels != 1 && pcm.channels != 2) || pcm.sampleRate <= 0 ||
      pcm.samples.size() % std::size_t(pcm.channels) != 0) {
    logWarning("Audio: sound " + name + " has no usable samples; the sound stays silent");
    return nullptr;
  }
  return std::make_shared<const AudioClip>(std::move(name), std::move(pcm));
}

}  // namespace eng
