// Replay file encoding and the checked reading of it.
#include "replay/ReplayCodec.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {
// Turns a replay into bytes and back. On the way out the body is encoded first, then compressed
// and put behind a 48-byte header with its sizes and checksum; on the way in the same steps run
// backwards, each one checked before the next relies on it. Numbers pass through one quantiser and
// are stored as second differences. The writing and reading functions come in pairs that share no
// description of the layout, so field order, units and version tests have to change in both
// together. Refusals travel as text, and an empty text means the bytes were read.
constexpr char kMagic[4] = {'S', 'D', 'R', 'P'};
// The unit constants are part of the file format: writer and reader both use them, so changing one
// rescales the values in existing files.
constexpr float kPositionUnits = 1000.0f;  // millimetres
// A 4096th of a unit turns by under 0.03°, well inside what a viewer can see.
constexpr float kRotationUnits = 4096.0f;
constexpr float kSpeedUnits = 10.0f;  // tenths of a km/h
constexpr float kScaleUnits = 1000.0f;  // thousandths
constexpr int kChannels = 7;

// Appends to one growing byte string. It does no checking, so limits such as the longest name are
// up to the caller.
class Writer {
 public:
  std::string bytes;
  template <typename T>
  void fixed(T v) {
    // The bytes go out in the machine's own order, which gives the little-endian layout on a
    // little-endian machine.
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    bytes.append(b, sizeof(T));
  }
  // Seven bits a byte, lowest first, with the top bit set while more follow. 300 becomes AC 02:
  // 0x2C with the top bit set, then 2.
  void varint(std::uint64_t v) {
    while (v >= 0x80) {
      bytes.push_back(char(std::uint8_t(v) | 0x80));
      v >>= 7;
    }
    bytes.push_back(char(v));
  }
  // Zigzag: the sign moves into the lowest bit, so small values of either sign stay short. 0, -1,
  // 1, -2 become 0, 1, 2, 3; without it a -1 would take ten bytes.
  void signedVarint(std::int64_t v) { varint((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }
  void text(std::string_view s) {
    varint(s.size());
    bytes.append(s);
  }
};

// A cursor over borrowed bytes, which must outlive it. Failure is sticky: once a read fails,
// failed() stays true, so callers may read several fields and test once, as long as they test
// before using a value as a size.
class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  bool failed() const { return failed_; }
  std::size_t left() const { return b_.size() - at_; }
  template <typename T>
  T fixed() {
    T v{};
    // A short read returns zero and leaves the cursor where it was.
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
    // At most ten bytes (shifts 0 to 63). Running out of input or a tenth byte that still says
    // more follow ends the loop and counts as a failure.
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
    // Undoes the zigzag: 3 gives 1 ^ -1, which is -2.
    return std::int64_t(u >> 1) ^ -std::int64_t(u & 1);
  }
  std::string text(std::size_t maxLength) {
    const std::uint64_t n = varint();
    // The length is compared while still 64 bits wide, and before anything is copied, so a huge
    // one cannot cause an allocation.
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

// Rounds to whole units: 1.2346 m at 1000 units gives 1235. NaN fails the first comparison and so
// becomes the lower limit. The limit of 4e15 lies under 2^53, where a double still holds each
// whole number exactly, and leaves room for the second difference, at most 1.6e16, in 64 bits.
std::int64_t quantise(float v, float units) {
  const double q = std::nearbyint(double(v) * units);
  // Out-of-range and non-finite values are clamped; a pose that far out is already meaningless.
  if (!(q > -4e15)) return std::int64_t(-4e15);
  if (q > 4e15) return std::int64_t(4e15);
  return std::int64_t(q);
}

// The second difference: what is left after predicting each value from the straight line of the two before it.
void writeChannel(Writer& w, const std::vector<std::int64_t>& values) {
  // Both earlier values start at zero, so the first value is stored whole. 10, 13, 17, 21 become
  // 10, -7, 1, 0: steady motion shrinks to zeros, which compress well. No count is written here;
  // the reader has to know it from elsewhere.
  std::int64_t a = 0, b = 0;
  for (std::int64_t v : values) {
    w.signedVarint(v - (2 * b - a));
    a = b;
    b = v;
  }
}

// Rebuilds each value from its residual and the two before it: residual -7 after 0 and 10 gives -7
// + 20 - 0 = 13. The vector is resized at once, so the caller must have bounded count first. On
// false its contents are incomplete.
bool readChannel(Reader& r, std::size_t count, std::vector<std::int64_t>& out) {
  out.resize(count);
  std::int64_t a = 0, b = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t residual = r.signedVarint();
    if (r.failed()) return false;
    // Wrapping arithmetic: a hostile body may not overflow into undefined behaviour.
    const auto v = std::int64_t(std::uint64_t(residual) + 2 * std::uint64_t(b) - std::uint64_t(a));
    // The same limits as the quantiser's, so whatever it produced is accepted here.
    if (v > std::int64_t(4e15) || v < -std::int64_t(4e15)) return false;
    out[i] = v;
    a = b;
    b = v;
  }
  return true;
}

constexpr float kClockUnits = 1000.0f;  // milliseconds
// In bytes, for names, labels and event texts. The reader refuses longer ones and the writer does
// not shorten them, so text must fit before it is encoded.
constexpr std::size_t kNameLength = 256;

// The pose channels of count poses, channel after channel (x, y, z, then the quaternion's w, x, y, z).
template <typename PoseOf>
void writePoses(Writer& w, std::size_t count, PoseOf poseOf) {
  // A quaternion and its negation are the same turn; keep each next to the one before, so the
  // channel stays smooth.
  eng::Quat prev{1, 0, 0, 0};
  // The signs are settled for all frames first, because the channels are written one after another
  // and all four parts of a rotation must carry the same sign.
  std::vector<eng::Quat> rotations(count);
  for (std::size_t f = 0; f < count; ++f) {
    eng::Quat q = poseOf(f).rotation;
    // After (1, 0, 0, 0), a rotation of (-1, 0, 0, 0) has a dot product of -1 and is stored as (1,
    // 0, 0, 0). Unflipped, each channel would jump across zero.
    if (glm::dot(q, prev) < 0) q = -q;
    rotations[f] = prev = q;
  }
  std::vector<std::int64_t> column(count);
  for (int c = 0; c < kChannels; ++c) {
    for (std::size_t f = 0; f < count; ++f)
      column[f] = c < 3 ? quantise(poseOf(f).position[c], kPositionUnits) : quantise(rotations[f][c - 3], kRotationUnits);
    writeChannel(w, column);
  }
}

// poseOf must return a reference into storage that already holds count poses, as each channel
// fills one component of every pose in turn. The index c - 3 has to match the writer's.
template <typename PoseOf>
bool readPoses(Reader& r, std::size_t count, PoseOf poseOf) {
  std::vector<std::int64_t> column;
  for (int c = 0; c < kChannels; ++c) {
    if (!readChannel(r, count, column)) return false;
    for (std::size_t f = 0; f < count; ++f) {
      ReplayPose& p = poseOf(f);
      if (c < 3) p.position[c] = float(double(column[f]) / kPositionUnits);
      else p.rotation[c - 3] = float(double(column[f]) / kRotationUnits);
    }
  }
  for (std::size_t f = 0; f < count; ++f) {
    ReplayPose& p = poseOf(f);
    const float len = glm::length(p.rotation);
    // Rounding shifts the length slightly, so a little off 1 is normal and is divided out. A zero
    // or NaN length fails this test too, which keeps the division below valid.
    if (!(len > 0.5f && len < 1.5f)) return false;
    p.rotation /= len;
  }
  return true;
}

template <typename T>
void writeValues(Writer& w, const std::vector<T>& values, float units) {
  // The count goes first, because these lists may be shorter than the run.
  std::vector<std::int64_t> column(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) column[i] = quantise(float(values[i]), units);
  w.varint(values.size());
  writeChannel(w, column);
}

// A channel of at most one value a frame.
template <typename T>
bool readValues(Reader& r, std::size_t frames, float units, std::vector<T>& out) {
  const std::uint64_t count = r.varint();
  // Each value takes at least one byte, so a count beyond the bytes left is refused before the
  // column is allocated.
  if (r.failed() || count > frames || count > r.left()) return false;
  std::vector<std::int64_t> column;
  if (!readChannel(r, count, column)) return false;
  out.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double v = double(column[i]) / units;
    // A count (the frames drawn) is a whole number that fits its type.
    if constexpr (std::is_integral_v<T>)
      if (!(v >= 0 && v <= double(std::numeric_limits<T>::max()))) return false;
    out[i] = T(v);
  }
  return true;
}

// Fixed parts are stored as they are: a handful of floats a track.
void writeRest(Writer& w, const ReplayPose& p) {
  for (int c = 0; c < 3; ++c) w.fixed<float>(p.position[c]);
  for (int c = 0; c < 4; ++c) w.fixed<float>(p.rotation[c]);
}

// Besides NaN and infinity this refuses magnitudes from 1e7 up.
bool finite(float v) { return std::isfinite(v) && std::abs(v) < 1e7f; }

bool readRest(Reader& r, ReplayPose& p) {
  for (int c = 0; c < 3; ++c) p.position[c] = r.fixed<float>();
  for (int c = 0; c < 4; ++c) p.rotation[c] = r.fixed<float>();
  for (int c = 0; c < 3; ++c)
    if (!finite(p.position[c])) return false;
  const float len = glm::length(p.rotation);
  // Short reads gave zeros above, so the failure flag is tested here, once, for all seven floats.
  if (r.failed() || !(len > 0.5f && len < 1.5f)) return false;
  p.rotation /= len;
  return true;
}

// Each part has a common start (kind, flag, name, label) and then fields that depend on its kind.
// Nothing gives the length of a part, so the reader cannot skip one: both switches must agree
// field by field.
void writeWorld(Writer& w, const Replay& rp) {
  w.varint(rp.world.size());
  for (const ReplayWorldTrack& t : rp.world) {
    w.fixed<std::uint8_t>(std::uint8_t(t.kind));
    w.fixed<std::uint8_t>(t.hiddenAtGo ? 1 : 0);
    w.text(t.name);
    w.text(t.label);
    switch (t.kind) {
      case ReplayWorldKind::Still: break;
      case ReplayWorldKind::Timed:
        w.fixed<std::uint8_t>(t.move);
        w.fixed<float>(t.amplitude);
        w.fixed<float>(t.period);
        w.fixed<float>(t.phase);
        writeRest(w, t.rest);
        writeValues(w, t.clock, kClockUnits);
        break;
      case ReplayWorldKind::Turning:
        writeRest(w, t.rest);
        for (int c = 0; c < 3; ++c) w.fixed<float>(t.degreesPerFrame[c]);
        break;
      case ReplayWorldKind::Looping: writeValues(w, t.clock, kClockUnits); break;
      case ReplayWorldKind::Posed:
        w.varint(t.firstFrame);
        w.varint(t.poses.size());
        writePoses(w, t.poses.size(), [&](std::size_t f) -> const ReplayPose& { return t.poses[f]; });
        break;
    }
  }
}

// Returns an empty string on success, otherwise the reason. frames bounds the clocks and poses and
// must already have been checked against the run limit.
std::string readWorld(Reader& r, Replay& rp, std::size_t frames, std::uint16_t version) {
  const std::uint64_t count = r.varint();
  // A part takes at least four bytes: kind, flag and two empty text lengths. The limit on count is
  // tested first, so the multiplication cannot overflow.
  if (r.failed() || count > kReplayMaxWorldTracks || count * 4 > r.left()) return "the course's moving parts are damaged";
  rp.world.resize(count);
  for (ReplayWorldTrack& t : rp.world) {
    // Declarators are initialised left to right, so kind is read before flags. The range check has
    // to come before the cast to the enum.
    const auto kind = r.fixed<std::uint8_t>(), flags = r.fixed<std::uint8_t>();
    if (r.failed() || kind >= kReplayWorldKinds || flags > 1) return "a moving part is damaged";
    t.kind = ReplayWorldKind(kind);
    t.hiddenAtGo = flags & 1;
    t.name = r.text(kNameLength);
    t.label = r.text(kNameLength);
    if (r.failed()) return "a moving part's name is damaged";
    bool ok = true;
    switch (t.kind) {
      case ReplayWorldKind::Still: break;
      case ReplayWorldKind::Timed:
        t.move = r.fixed<std::uint8_t>();
        t.amplitude = r.fixed<float>();
        t.period = r.fixed<float>();
        t.phase = r.fixed<float>();
        ok = finite(t.amplitude) && finite(t.period) && finite(t.phase) && readRest(r, t.rest) && readValues(r, frames, kClockUnits, t.clock);
        break;
      case ReplayWorldKind::Turning:
        ok = readRest(r, t.rest);
        for (int c = 0; c < 3; ++c) ok = ok && finite(t.degreesPerFrame[c] = r.fixed<float>());
        break;
      case ReplayWorldKind::Looping: ok = readValues(r, frames, kClockUnits, t.clock); break;
      case ReplayWorldKind::Posed: {
        // With 100 frames and a first frame of 30, version 3 takes up to 70 poses and version 2
        // exactly 70. The order of the tests matters: first is below frames before it is
        // subtracted, and poses is bounded before it is multiplied. A run without frames allows a
        // first frame of 0 with no poses.
        const std::uint64_t first = r.varint(), poses = r.varint();
        // Every value takes a byte at least: the counts are checked against what is left first. Since
        // version 3 a part's poses end when it leaves the scene; before, they reach the run's end.
        ok = !r.failed() && first < std::max<std::uint64_t>(frames, 1) && (version >= 3 ? poses <= frames - first : poses == frames - first) &&
             poses * kChannels <= r.left();
        if (!ok) break;
        t.firstFrame = std::uint32_t(first);
        t.poses.assign(poses, ReplayPose{});
        ok = readPoses(r, poses, [&](std::size_t f) -> ReplayPose& { return t.poses[f]; });
        break;
      }
    }
    if (!ok || r.failed()) return "a moving part is damaged";
  }
  return {};
}

// The body in reading order: step, counts, track flags and names, poses, scales, speeds, then from
// version 2 the drawn frames and moving parts, and last the events.
std::string encodeBody(const Replay& rp, std::uint16_t version) {
  Writer w;
  const std::size_t frames = rp.frameCount(), tracks = rp.tracks.size();
  w.fixed<float>(rp.stepSeconds);
  w.varint(frames);
  w.varint(tracks);
  for (const ReplayTrack& t : rp.tracks) {
    const bool scaled = t.scaled && version >= 3;
    // Bits by value: 1 world, 2 focus, 4 hidden at go, 8 scaled. A scaled focus track in version 3
    // gives 10. Bits an older version lacks stay clear.
    w.bytes.push_back(char((t.world ? 1 : 0) | (t.focus ? 2 : 0) | (t.hiddenAtGo && version >= 2 ? 4 : 0) | (scaled ? 8 : 0)));
    w.text(t.name);
  }
  for (std::size_t t = 0; t < tracks; ++t) writePoses(w, frames, [&](std::size_t f) -> const ReplayPose& { return rp.pose(f, t); });
  for (const ReplayTrack& t : rp.tracks) {
    // Must agree with the scaled bit written above, since the reader expects three channels
    // exactly where that bit is set.
    if (!t.scaled || version < 3) continue;
    std::vector<std::int64_t> column(frames);
    for (int c = 0; c < 3; ++c) {
      // Frames beyond the stored scales are written as 1, the unscaled size.
      for (std::size_t f = 0; f < frames; ++f) column[f] = quantise(f < t.scales.size() ? t.scales[f][c] : 1.0f, kScaleUnits);
      writeChannel(w, column);
    }
  }
  writeValues(w, rp.speeds, kSpeedUnits);
  if (version >= 2) {
    writeValues(w, rp.drawnFrames, 1.0f);
    writeWorld(w, rp);
  }
  w.varint(rp.events.size());
  for (const ReplayEvent& e : rp.events) {
    w.varint(e.frame);
    w.text(e.text);
    if (version < 2) continue;
    // Shifted by one so that a target of -1, meaning none, fits an unsigned number: -1 is stored
    // as 0 and target 4 as 5.
    w.varint(std::uint64_t(e.target + 1));
    if (e.target >= 0) w.fixed<std::uint8_t>(e.shown ? 1 : 0);
  }
  // bytes is a member, so without the move the return would copy the whole body.
  return std::move(w.bytes);
}

// Fills rp step by step and may leave it half filled when it returns a reason, so the caller
// should pass a replay it can throw away.
std::string decodeBody(std::string_view raw, Replay& rp, std::uint16_t version) {
  Reader r(raw);
  rp.stepSeconds = r.fixed<float>();
  if (r.failed() || !(rp.stepSeconds > 0.0005f && rp.stepSeconds < 1.0f)) return "the step length is not a step length";
  const std::uint64_t frames = r.varint(), tracks = r.varint();
  // These limits also keep the product of frames, tracks and channels below from overflowing.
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
    // Flag bits that the file's version does not define are ignored.
    t.hiddenAtGo = version >= 2 && (flags & 4);
    t.scaled = version >= 3 && (flags & 8);
    t.name = r.text(kNameLength);
    if (r.failed()) return "a track name is damaged";
  }
  rp.poses.assign(frames * tracks, ReplayPose{});
  // The file runs track by track, memory frame by frame: with 3 tracks, frame 2 of track 1 lands
  // at 2 * 3 + 1 = 7.
  for (std::size_t t = 0; t < tracks; ++t)
    if (!readPoses(r, frames, [&](std::size_t f) -> ReplayPose& { return rp.poses[f * tracks + t]; })) return "a pose channel is damaged";
  std::vector<std::int64_t> column;
  for (ReplayTrack& t : rp.tracks) {
    if (!t.scaled) continue;
    // The earlier size check covered just the poses, so the scales need their own before they are
    // allocated.
    if (frames * 3 > r.left()) return "a scale channel is damaged";
    t.scales.assign(frames, eng::Vec3(1.0f));
    for (int c = 0; c < 3; ++c) {
      if (!readChannel(r, frames, column)) return "a scale channel is damaged";
      for (std::size_t f = 0; f < frames; ++f) {
        const float v = float(double(column[f]) / kScaleUnits);
        if (!finite(v)) return "a scale channel is damaged";
        t.scales[f][c] = v;
      }
    }
  }
  if (version < 2) {
    // The first files kept any number of speeds up to the frames'.
    const std::uint64_t speeds = r.varint();
    std::vector<std::int64_t> column;
    if (r.failed() || speeds > frames || speeds > r.left() || !readChannel(r, speeds, column)) return "the speed readout is damaged";
    rp.speeds.resize(speeds);
    for (std::size_t f = 0; f < speeds; ++f) rp.speeds[f] = float(double(column[f]) / kSpeedUnits);
  } else {
    if (!readValues(r, frames, kSpeedUnits, rp.speeds)) return "the speed readout is damaged";
    if (!readValues(r, frames, 1.0f, rp.drawnFrames)) return "the frame clock is damaged";
    if (std::string why = readWorld(r, rp, frames, version); !why.empty()) return why;
  }
  const std::uint64_t events = r.varint();
  if (r.failed() || events > r.left()) return "the event list is damaged";
  rp.events.resize(events);
  const std::uint64_t targets = tracks + rp.world.size();
  for (ReplayEvent& e : rp.events) {
    const std::uint64_t frame = r.varint();
    e.text = r.text(kNameLength);
    if (r.failed() || frame >= std::max<std::uint64_t>(frames, 1)) return "an event is damaged";
    e.frame = std::uint32_t(frame);
    if (version >= 2) {
      const std::uint64_t target = r.varint();
      // Equality is allowed because the stored number is one higher than the index. With 5
      // targets, 0 means none and 5 becomes index 4.
      if (r.failed() || target > targets) return "an event is damaged";
      e.target = int(target) - 1;
      if (e.target >= 0) {
        const auto shown = r.fixed<std::uint8_t>();
        if (r.failed() || shown > 1) return "an event is damaged";
        e.shown = shown == 1;
      }
    }
  }
  // Leftover bytes mean that the counts and the contents disagree, so the body is refused.
  if (r.left() != 0) return "bytes follow the end of the body";
  // What switched is worked out in frame order.
  std::stable_sort(rp.events.begin(), rp.events.end(), [](const ReplayEvent& a, const ReplayEvent& b) { return a.frame < b.frame; });
  return {};
}
}  // namespace

// Goes through the same rounding and division as writing and reading a speed: 87.34 becomes 873
// and then 87.3.
float replaySpeedAsKept(float kmh) { return float(double(quantise(kmh, kSpeedUnits)) / kSpeedUnits); }

std::uint64_t replayContentHash(std::string_view bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : bytes) {
    // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which would
    // change the hash.
    h ^= std::uint8_t(c);
    h *= 1099511628211ull;
  }
  return h;
}

std::string encodeReplay(const Replay& rp, std::uint16_t version) { return frameReplayBody(rp.header, encodeBody(rp, version), version); }

// The version written is the argument, not header.version. Returns an empty string when
// compression fails.
std::string frameReplayBody(const ReplayHeader& header, std::string_view raw, std::uint16_t version) {
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    return {};
  // compress2 took the buffer's capacity in packedSize and left the real length there.
  packed.resize(packedSize);

  Writer w;
  w.bytes.append(kMagic, 4);
  w.fixed<std::uint16_t>(version);
  w.fixed<std::uint8_t>(std::uint8_t(header.vehicleKind));
  w.fixed<std::uint8_t>(std::uint8_t(header.result));
  w.fixed<std::uint64_t>(header.courseHash);
  w.fixed<std::int64_t>(header.dateUnix);
  w.fixed<float>(header.runSeconds);
  w.fixed<std::uint32_t>(header.vehicleIndex);
  w.fixed<std::uint32_t>(std::uint32_t(packed.size()));
  w.fixed<std::uint32_t>(std::uint32_t(raw.size()));
  // The checksum covers the compressed bytes, so damage shows before they are unpacked. It does
  // not cover the header.
  w.fixed<std::uint32_t>(std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(packed.data()), uInt(packed.size()))));
  w.fixed<std::uint16_t>(header.courseMode);
  w.fixed<std::uint16_t>(header.courseLevel);
  return w.bytes + packed;
}

namespace {
// Carries the sizes and checksum from the header to the body's reader without making them part of
// the public header.
struct RawHeader {
  ReplayHeader header;
  std::uint32_t packedBytes = 0, rawBytes = 0, crc = 0;
};

std::optional<RawHeader> readHeader(std::string_view bytes, std::string& error) {
  if (bytes.size() < kReplayHeaderBytes || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    // Too short but with the right first four bytes counts as truncated; anything else is not a
    // replay.
    error = bytes.size() >= 4 && std::memcmp(bytes.data(), kMagic, 4) == 0 ? "the file is truncated" : "not a replay file";
    return std::nullopt;
  }
  // The 44 bytes after the magic hold exactly the fields read below, so these reads cannot run
  // short.
  Reader r(bytes.substr(4, kReplayHeaderBytes - 4));
  RawHeader h;
  h.header.version = r.fixed<std::uint16_t>();
  if (h.header.version > kReplayFormatVersion) {
    error = "replay format version " + std::to_string(h.header.version) + " is newer than this game reads (" +
            std::to_string(kReplayFormatVersion) + ")";
    return std::nullopt;
  }
  if (h.header.version < kReplayOldestVersion) {
    error = "replay format version " + std::to_string(h.header.version) + " is older than this game reads";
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
  // The raw size is bounded here, before decodeReplay allocates that much.
  if (!std::isfinite(h.header.runSeconds) || h.header.runSeconds < 0 || h.rawBytes > kReplayMaxRawBytes) {
    error = "the header is damaged";
    return std::nullopt;
  }
  return h;
}
}  // namespace

// Looks at the header alone, so it succeeds even when the body is cut off or damaged. error, when
// given, is cleared on success.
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
  // Comes after the length check, so a cut file is reported as truncated and not as a checksum
  // error.
  if (crc32(0, reinterpret_cast<const Bytef*>(packed.data()), uInt(packed.size())) != h->crc) {
    out.error = "the file is damaged (checksum)";
    return out;
  }
  std::string raw(h->rawBytes, '\0');
  // Capacity going in, real length coming out. A body larger than the header says makes uncompress
  // fail; a smaller one is caught by the comparison.
  uLongf rawSize = h->rawBytes;
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize, reinterpret_cast<const Bytef*>(packed.data()), uLong(packed.size())) != Z_OK ||
      rawSize != h->rawBytes) {
    out.error = "the file is damaged (compressed body)";
    return out;
  }
  // Decoded into a local, so a body refused halfway leaves the result without a replay.
  Replay rp;
  rp.header = h->header;
  if (std::string why = decodeBody(raw, rp, h->header.version); !why.empty()) {
    out.error = "the file is damaged: " + why;
    return out;
  }
  out.replay = std::move(rp);
  return out;
}
