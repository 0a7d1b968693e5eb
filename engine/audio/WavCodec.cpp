// WAVE parsing: walks the RIFF chunks with bounds checks, converts every sample kind to 16 bits.
#include "engine/audio/WavCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {
// Turns RIFF/WAVE bytes into 16-bit PcmData and back. decode() walks the chunks from byte 12,
// keeps the format fields and stops at the sample data, so the format chunk has to come first. It
// checks the fields together after the walk, and only then does sampleAt() convert each sample.
// encode() writes a 44-byte header followed by 16-bit samples. Integers are read and written byte
// by byte, low byte first, whatever the host's byte order.
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Each byte is widened to unsigned before the shift, so the top byte never lands in the sign bit
// of an int.
std::uint32_t u32(const std::uint8_t* p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

std::int16_t fromFloat(double v) {
  // NaN is the one value unequal to itself; clamp would let it through, and lround has no defined
  // result for it.
  if (!(v == v)) return 0;  // NaN
  v = std::clamp(v, -1.0, 1.0);
  // Scaling by 32767 makes 1.0 fit; -1.0 gives -32767.
  return std::int16_t(std::lround(v * 32767.0));
}

// Relies on decode() having accepted the format and bits: a float that is not 32 bits wide is
// taken as 64, and the default integer case as 32. memcpy is used because p may be unaligned.
std::int16_t sampleAt(const std::uint8_t* p, std::uint16_t format, int bits) {
  if (format == kFormatFloat) {
    if (bits == 32) {
      float f;
      std::memcpy(&f, p, 4);
      return fromFloat(f);
    }
    double d;
    std::memcpy(&d, p, 8);
    return fromFloat(d);
  }
  switch (bits) {
    // 8-bit samples are unsigned around 128: 128 becomes 0, 255 becomes 32512 and 0 becomes
    // -32768.
    case 8: return std::int16_t((int(p[0]) - 128) << 8);
    case 16: return std::int16_t(u16(p));
    // Keeps the upper two bytes and drops the lowest without rounding, so 0x563412 becomes 0x5634.
    case 24: return std::int16_t(u16(p + 1));
    default: return std::int16_t(u16(p + 2));  // 32
  }
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
// Byte by byte: GCC 12's range-insert check misreads the reserved vector at -O2 and warns falsely.
void putTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(tag[i]));
}
}  // namespace

bool WavCodec::looksLikeWav(std::span<const std::uint8_t> b) {
  // The size in bytes 4 to 7 is not looked at, so a file whose size was never filled in still
  // passes.
  return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

std::optional<PcmData> WavCodec::decode(std::span<const std::uint8_t> b, std::string& error) {
  if (!looksLikeWav(b)) {
    error = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0;
  bool haveFormat = false;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t pos = 12;
  // A whole 8-byte chunk header must fit, which also keeps the subtraction for available from
  // wrapping.
  while (pos + 8 <= b.size()) {
    const std::uint8_t* chunk = b.data() + pos;
    const std::size_t size = u32(chunk + 4);
    const std::size_t body = pos + 8;
    const std::size_t available = b.size() - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The reads below reach byte 15 of the body, so shorter chunks are refused first.
      if (size < 16 || size > available) {
        error = "damaged format chunk";
        return std::nullopt;
      }
      const std::uint8_t* f = b.data() + body;
      format = u16(f);
      channels = u16(f + 2);
      rate = u32(f + 4);
      blockAlign = u16(f + 12);
      bits = u16(f + 14);
      if (format == kFormatExtensible) {
        if (size < 40) {
          error = "damaged extensible format chunk";
          return std::nullopt;
        }
        format = u16(f + 24);  // the sub-format GUID starts with the plain format code
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = b.data() + body;
      // A writer that is still running leaves the size at 0 or larger than what is there.
      dataSize = (size == 0 || size > available) ? available : size;
      break;
    }
    if (size > available) break;
    // Chunks start on even offsets: a body of 5 bytes is followed by one of padding, so pos moves
    // on by 14.
    pos = body + size + (size & 1);
  }
  if (!haveFormat) {
    error = "no format chunk";
    return std::nullopt;
  }
  if (!data) {
    error = "no data chunk";
    return std::nullopt;
  }
  if (channels != 1 && channels != 2) {
    error = std::to_string(channels) + " channels (only mono and stereo are read)";
    return std::nullopt;
  }
  const bool intOk = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool floatOk = format == kFormatFloat && (bits == 32 || bits == 64);
  if (!intOk && !floatOk) {
    error = "unsupported sample format " + std::to_string(format) + " with " + std::to_string(bits) + " bits";
    return std::nullopt;
  }
  if (rate < 1000 || rate > 384000) {
    error = "implausible sample rate " + std::to_string(rate);
    return std::nullopt;
  }
  const std::size_t bytesPerSample = bits / 8u;
  // Also makes sure blockAlign is not zero before it is used as a divisor.
  if (blockAlign != bytesPerSample * channels) {
    error = "block size does not match the sample format";
    return std::nullopt;
  }
  PcmData pcm;
  pcm.channels = channels;
  pcm.sampleRate = int(rate);
  // Dividing first drops an incomplete last frame: 10 bytes of 16-bit stereo give 2 frames, so 4
  // samples.
  const std::size_t count = dataSize / blockAlign * channels;
  pcm.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) pcm.samples[i] = sampleAt(data + i * bytesPerSample, format, bits);
  if (pcm.samples.empty()) {
    error = "no samples";
    return std::nullopt;
  }
  return pcm;
}

std::vector<std::uint8_t> WavCodec::encode(const PcmData& pcm) {
  std::vector<std::uint8_t> out;
  const std::uint32_t dataBytes = std::uint32_t(pcm.samples.size() * 2);
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // The RIFF size leaves out its own tag and size field, hence 36 rather than 44; 100 samples give
  // 236.
  put32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  put32(out, 16);
  put16(out, kFormatPcm);
  put16(out, std::uint16_t(pcm.channels));
  put32(out, std::uint32_t(pcm.sampleRate));
  put32(out, std::uint32_t(pcm.sampleRate * pcm.channels * 2));
  put16(out, std::uint16_t(pcm.channels * 2));
  put16(out, 16);
  putTag(out, "data");
  put32(out, dataBytes);
  for (std::int16_t s : pcm.samples) put16(out, std::uint16_t(s));
  if (dataBytes & 1) out.push_back(0);
  return out;
}

}  // namespace eng
