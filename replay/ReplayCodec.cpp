// Replay file encoding and the checked reading of it.
#include "replay/ReplayCodec.h"

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {
constexpr char kMagic[4] = {'S', 'D', 'R', 'P'};
constexpr float kPositionUnits = 1000.0f;  // millimetres
// A 4096th of a unit turns by under 0.03°, well inside what a viewer can see.
constexpr float kRotationUnits = 4096.0f;
constexpr float kSpeedUnits = 10.0f;  // tenths of a km/h
constexpr int kChannels = 7;

class Writer {
 public:
  std::string bytes;
  template <typename T>
  void fixed(T v) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    bytes.append(b, sizeof(T));
  }
  void varint(std::uint64_t v) {
    while (v >= 0x80) {
      bytes.push_back(char(std::uint8_t(v) | 0x80));
      v >>= 7;
    }
    bytes.push_back(char(v));
  }
  void signedVarint(std::int64_t v) { varint((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }
  void text(std::string_view s) {
    varint(s.size());
    bytes.append(s);
  }
};

class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  bool failed() const { return failed_; }
  std::size_t left() const { return b_.size() - at_; }
  template <typename T>
  T fixed() {
    T v{};
    if (left() < sizeof(T)) {
      failed_ = true;
      return v;
    }
    std::memcpy(&v, b_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return v;
  }
  std::uint64_t varint() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (left() == 0) break;
      const auto c = std::uint8_t(b_[at_++]);
      v |= std::uint64_t(c & 0x7f) << shift;
      if (!(c & 0x80)) return v;
    }
    failed_ = true;
    return 0;
  }
  std::int64_t signedVarint() {
    const std::uint64_t u = varint();
    return std::int64_t(u >> 1) ^ -std::int64_t(u & 1);
  }
  std::string text(std::size_t maxLength) {
    const std::uint64_t n = varint();
    if (failed_ || n > maxLength || n > left()) {
      failed_ = true;
      return {};
    }
    std::string s(b_.substr(at_, n));
    at_ += n;
    return s;
  }

 private:
  std::string_view b_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

std::int64_t quantise(float v, float units) {
  const double q = std::nearbyint(double(v) * units);
  // Out-of-range and non-finite values are clamped; a pose that far out is already meaningless.
  if (!(q > -4e15)) return std::int64_t(-4e15);
  if (q > 4e15) return std::int64_t(4e15);
  return std::int64_t(q);
}

// The second difference: what is left after predicting each value from the straight line of the two before it.
void writeChannel(Writer& w, const std::vector<std::int64_t>& values) {
  std::int64_t a = 0, b = 0;
  for (std::int64_t v : values) {
    w.signedVarint(v - (2 * b - a));
    a = b;
    b = v;
  }
}

bool readChannel(Reader& r, std::size_t count, std::vector<std::int64_t>& out) {
  out.resize(count);
  std::int64_t a = 0, b = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t residual = r.signedVarint();
    if (r.failed()) return false;
    // Wrapping arithmetic: a hostile body may not overflow into undefined behaviour.
    const auto v = std::int64_t(std::uint64_t(residual) + 2 * std::uint64_t(b) - std::uint64_t(a));
    if (v > std::int64_t(4e15) || v < -std::int64_t(4e15)) return false;
    out[i] = v;
    a = b;
    b = v;
  }
  return true;
}

std::string encodeBody(const Replay& rp) {
  Writer w;
  const std::size_t frames = rp.frameCount(), tracks = rp.tracks.size();
  w.fixed<float>(rp.stepSeconds);
  w.varint(frames);
  w.varint(tracks);
  for (const ReplayTrack& t : rp.tracks) {
    w.bytes.push_back(char((t.world ? 1 : 0) | (t.focus ? 2 : 0)));
    w.text(t.name);
  }
  std::vector<std::int64_t> column(frames);
  for (std::size_t t = 0; t < tracks; ++t) {
    // A quaternion and its negation are the same turn; keep each next to the one before, so the
    // channel stays smooth.
    eng::Quat prev{1, 0, 0, 0};
    std::vector<eng::Quat> rotations(frames);
    for (std::size_t f = 0; f < frames; ++f) {
      eng::Quat q = rp.pose(f, t).rotation;
      if (glm::dot(q, prev) < 0) q = -q;
      rotations[f] = prev = q;
    }
    for (int c = 0; c < kChannels; ++c) {
      for (std::size_t f = 0; f < frames; ++f)
        column[f] = c < 3 ? quantise(rp.pose(f, t).position[c], kPositionUnits) : quantise(rotations[f][c - 3], kRotationUnits);
      writeChannel(w, column);
    }
  }
  column.resize(rp.speeds.size());
  for (std::size_t f = 0; f < rp.speeds.size(); ++f) column[f] = quantise(rp.speeds[f], kSpeedUnits);
  w.varint(rp.speeds.size());
  writeChannel(w, column);
  w.varint(rp.events.size());
  for (const ReplayEvent& e : rp.events) {
    w.varint(e.frame);
    w.text(e.text);
  }
  return std::move(w.bytes);
}

std::string decodeBody(std::string_view raw, Replay& rp) {
  Reader r(raw);
  rp.stepSeconds = r.fixed<float>();
  if (r.failed() || !(rp.stepSeconds > 0.0005f && rp.stepSeconds < 1.0f)) return "the step length is not a step length";
  const std::uint64_t frames = r.varint(), tracks = r.varint();
  if (r.failed() || frames > kReplayMaxFrames || tracks > kReplayMaxTracks) return "more frames or tracks than a run can have";
  // Frames are counted by their poses, so frames with nothing posed in them could not be written back.
  if (tracks == 0 && frames != 0) return "the body is damaged: frames without a track";
  // Every value takes at least one byte: a body that is too short for its counts is refused here,
  // before anything of that size is allocated.
  if (frames * tracks * kChannels > r.left()) return "the body is shorter than its frames";
  rp.tracks.resize(tracks);
  for (ReplayTrack& t : rp.tracks) {
    const auto flags = r.fixed<std::uint8_t>();
    t.world = flags & 1;
    t.focus = flags & 2;
    t.name = r.text(256);
    if (r.failed()) return "a track name is damaged";
  }
  rp.poses.assign(frames * tracks, ReplayPose{});
  std::vector<std::int64_t> column;
  for (std::size_t t = 0; t < tracks; ++t)
    for (int c = 0; c < kChannels; ++c) {
      if (!readChannel(r, frames, column)) return "a pose channel is damaged";
      for (std::size_t f = 0; f < frames; ++f) {
        ReplayPose& p = rp.poses[f * tracks + t];
        if (c < 3) p.position[c] = float(double(column[f]) / kPositionUnits);
        else p.rotation[c - 3] = float(double(column[f]) / kRotationUnits);
      }
    }
  for (ReplayPose& p : rp.poses) {
    const float len = glm::length(p.rotation);
    if (!(len > 0.5f && len < 1.5f)) return "a rotation is not a rotation";
    p.rotation /= len;
  }
  const std::uint64_t speeds = r.varint();
  if (r.failed() || speeds > frames || speeds > r.left()) return "the speed readout is damaged";
  if (!readChannel(r, speeds, column)) return "the speed readout is damaged";
  rp.speeds.resize(speeds);
  for (std::size_t f = 0; f < speeds; ++f) rp.speeds[f] = float(double(column[f]) / kSpeedUnits);
  const std::uint64_t events = r.varint();
  if (r.failed() || events > r.left()) return "the event list is damaged";
  rp.events.resize(events);
  for (ReplayEvent& e : rp.events) {
    const std::uint64_t frame = r.varint();
    e.text = r.text(256);
    if (r.failed() || frame >= std::max<std::uint64_t>(frames, 1)) return "an event is damaged";
    e.frame = std::uint32_t(frame);
  }
  if (r.left() != 0) return "bytes follow the end of the body";
  return {};
}
}  // namespace

std::uint64_t replayContentHash(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : bytes) {
    h ^= std::uint8_t(c);
    h *= 1099511628211ull;
  }
  return h;
}

std::string encodeReplay(const Replay& rp) { return frameReplayBody(rp.header, encodeBody(rp)); }

std::string frameReplayBody(const ReplayHeader& header, std::string_view raw) {
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    return {};
  packed.resize(packedSize);

  Writer w;
  w.bytes.append(kMagic, 4);
  w.fixed<std::uint16_t>(kReplayFormatVersion);
  w.fixed<std::uint8_t>(std::uint8_t(header.vehicleKind));
  w.fixed<std::uint8_t>(std::uint8_t(header.result));
  w.fixed<std::uint64_t>(header.courseHash);
  w.fixed<std::int64_t>(header.dateUnix);
  w.fixed<float>(header.runSeconds);
  w.fixed<std::uint32_t>(header.vehicleIndex);
  w.fixed<std::uint32_t>(std::uint32_t(packed.size()));
  w.fixed<std::uint32_t>(std::uint32_t(raw.size()));
  w.fixed<std::uint32_t>(std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(packed.data()), uInt(packed.size()))));
  w.fixed<std::uint16_t>(header.courseMode);
  w.fixed<std::uint16_t>(header.courseLevel);
  return w.bytes + packed;
}

namespace {
struct RawHeader {
  ReplayHeader header;
  std::uint32_t packedBytes = 0, rawBytes = 0, crc = 0;
};

std::optional<RawHeader> readHeader(std::string_view bytes, std::string& error) {
  if (bytes.size() < kReplayHeaderBytes || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    error = bytes.size() >= 4 && std::memcmp(bytes.data(), kMagic, 4) == 0 ? "the file is truncated" : "not a replay file";
    return std::nullopt;
  }
  Reader r(bytes.substr(4, kReplayHeaderBytes - 4));
  RawHeader h;
  h.header.version = r.fixed<std::uint16_t>();
  if (h.header.version == 0 || h.header.version > kReplayFormatVersion) {
    error = "replay format version " + std::to_string(h.header.version) + " is newer than this game reads (" +
            std::to_string(kReplayFormatVersion) + ")";
    return std::nullopt;
  }
  const auto kind = r.fixed<std::uint8_t>(), result = r.fixed<std::uint8_t>();
  if (kind > 1 || result > 2) {
    error = "the header is damaged";
    return std::nullopt;
  }
  h.header.vehicleKind = ReplayVehicleKind(kind);
  h.header.result = ReplayResult(result);
  h.header.courseHash = r.fixed<std::uint64_t>();
  h.header.dateUnix = r.fixed<std::int64_t>();
  h.header.runSeconds = r.fixed<float>();
  h.header.vehicleIndex = r.fixed<std::uint32_t>();
  h.packedBytes = r.fixed<std::uint32_t>();
  h.rawBytes = r.fixed<std::uint32_t>();
  h.crc = r.fixed<std::uint32_t>();
  h.header.courseMode = r.fixed<std::uint16_t>();
  h.header.courseLevel = r.fixed<std::uint16_t>();
  if (!std::isfinite(h.header.runSeconds) || h.header.runSeconds < 0 || h.rawBytes > kReplayMaxRawBytes) {
    error = "the header is damaged";
    return std::nullopt;
  }
  return h;
}
}  // namespace

std::optional<ReplayHeader> decodeReplayHeader(std::string_view bytes, std::string* error) {
  std::string why;
  auto h = readHeader(bytes, why);
  if (error) *error = why;
  if (!h) return std::nullopt;
  return h->header;
}

ReplayReadResult decodeReplay(std::string_view bytes) {
  ReplayReadResult out;
  auto h = readHeader(bytes, out.error);
  if (!h) return out;
  const std::string_view packed = bytes.substr(kReplayHeaderBytes);
  if (packed.size() != h->packedBytes) {
    out.error = packed.size() < h->packedBytes ? "the file is truncated" : "bytes follow the end of the replay";
    return out;
  }
  if (crc32(0, reinterpret_cast<const Bytef*>(packed.data()), uInt(packed.size())) != h->crc) {
    out.error = "the file is damaged (checksum)";
    return out;
  }
  std::string raw(h->rawBytes, '\0');
  uLongf rawSize = h->rawBytes;
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize, reinterpret_cast<const Bytef*>(packed.data()), uLong(packed.size())) != Z_OK ||
      rawSize != h->rawBytes) {
    out.error = "the file is damaged (compressed body)";
    return out;
  }
  Replay rp;
  rp.header = h->header;
  if (std::string why = decodeBody(raw, rp); !why.empty()) {
    out.error = "the file is damaged: " + why;
    return out;
  }
  out.replay = std::move(rp);
  return out;
}
