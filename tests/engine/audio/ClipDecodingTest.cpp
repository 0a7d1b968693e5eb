// Sound file decoding: every WAV sample kind we read, and unreadable, damaged or missing files.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavCodec.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/SignalAnalysis.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds small WAV files in memory, byte by byte, and checks what the decoder makes of them.
// makeWav uses put for numbers and tag for chunk names, and lays out the RIFF header, the format
// chunk, an optional extra chunk and the samples. The damage tests then overwrite or cut bytes at
// fixed offsets, so they depend on that layout. The last tests take a synthesised tone through a
// real file and check the game's own sounds for level, seams and clicks.
void put(Bytes& b, std::uint32_t v, int bytes) {
  // Lowest byte first, as WAV wants it: 22050 is 0x5622, so in four bytes it is written as 22 56
  // 00 00.
  for (int i = 0; i < bytes; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void tag(Bytes& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(t[i]));  // GCC 12 warns falsely on a range insert here
}

/// A WAV file of the given kind holding `frames` frames of a ramp, with an optional extra chunk before the data.
Bytes makeWav(std::uint16_t format, int channels, int bits, int frames, bool extensible = false, bool junkChunk = false) {
  Bytes data;
  // i counts single samples, not frames, so with two channels the ramp runs on across left and
  // right: sample 10 is the left one of frame 5.
  for (int i = 0; i < frames * channels; ++i) {
    const double v = (i % 100) / 100.0 - 0.5;  // -0.5 .. 0.49
    if (format == 3 && bits == 32) {
      float f = float(v);
      std::uint32_t u;
      // memcpy takes over the bit pattern; a cast to an integer would convert the value instead.
      std::memcpy(&u, &f, 4);
      put(data, u, 4);
    } else if (format == 3) {
      double d = v;
      std::uint64_t u;
      std::memcpy(&u, &d, 8);
      // put takes at most 32 bits, so a double goes out in two halves, the low one first.
      put(data, std::uint32_t(u), 4);
      put(data, std::uint32_t(u >> 32), 4);
    } else if (bits == 8) {
      // 8-bit WAV samples are unsigned with silence at 128. For -0.4, int(-51.2) is -51, which is
      // stored as 77.
      data.push_back(std::uint8_t(int(v * 128) + 128));
    } else {
      // 64-bit arithmetic is needed because 1 << 31 does not fit a 32-bit int. At 16 bits, -0.4
      // becomes -13107, and put keeps just the low two bytes of it, which is the right two's
      // complement form.
      const auto full = std::int64_t(v * double(std::int64_t(1) << (bits - 1)));
      put(data, std::uint32_t(full), bits / 8);
    }
  }
  Bytes fmt;
  // 0xFFFE says that the real format code follows in the extension below.
  put(fmt, extensible ? 0xFFFE : format, 2);
  put(fmt, std::uint32_t(channels), 2);
  put(fmt, 22050, 4);
  put(fmt, std::uint32_t(22050 * channels * bits / 8), 4);
  put(fmt, std::uint32_t(channels * bits / 8), 2);
  put(fmt, std::uint32_t(bits), 2);
  if (extensible) {
    // The extension is 22 bytes long: 2 for the valid bits, 4 for the channel mask and 16 for the
    // sub-format, which starts with the format code and is filled up with 14 zeros.
    put(fmt, 22, 2);
    put(fmt, std::uint32_t(bits), 2);
    put(fmt, 3, 4);  // channel mask
    put(fmt, format, 2);
    for (int i = 0; i < 14; ++i) fmt.push_back(0);
  }
  Bytes out;
  tag(out, "RIFF");
  // The RIFF size stays 0, so these files decode only if the reader does not rely on it.
  put(out, 0, 4);
  tag(out, "WAVE");
  tag(out, "fmt ");
  put(out, std::uint32_t(fmt.size()), 4);
  out.insert(out.end(), fmt.begin(), fmt.end());
  if (junkChunk) {
    tag(out, "LIST");
    put(out, 3, 4);
    out.insert(out.end(), {'a', 'b', 'c', 0});  // odd size plus its pad byte
  }
  tag(out, "data");
  put(out, std::uint32_t(data.size()), 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

TEST(ClipDecoding, ReadsEverySampleKind) {
  struct Case {
    const char* name;
    std::uint16_t format;
    int channels, bits;
    bool extensible, junk;
  };
  const Case cases[] = {
      {"u8 mono", 1, 1, 8, false, false},       {"s16 stereo", 1, 2, 16, false, true},
      {"s24 mono", 1, 1, 24, false, false},     {"s32 stereo", 1, 2, 32, true, false},
      {"float32 stereo", 3, 2, 32, true, false}, {"float64 mono", 3, 1, 64, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto clip = eng::AudioClip::decode(c.name, makeWav(c.format, c.channels, c.bits, 300, c.extensible, c.junk));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->frames(), 300u);
    // Sample 10 of the ramp is -0.4 in every format.
    EXPECT_NEAR(clip->pcm().samples[10] / 32768.0, -0.4, 0.01);
    // The tolerance of 0.01 leaves room for the coarsest kind: one 8-bit step is 1/128, about
    // 0.008.
    EXPECT_NEAR(clip->pcm().samples[75] / 32768.0, 0.25, 0.01);
  }
}

TEST(ClipDecoding, DamagedDataGivesNoClipAndALogLine) {
  Bytes good = makeWav(1, 1, 16, 100);
  Bytes sixChannels = makeWav(1, 1, 16, 100);
  // Offset 22 is the low byte of the channel count: 12 bytes of RIFF header, 8 of chunk name and
  // size, 2 of format code.
  sixChannels[22] = 6;
  Bytes twelveBits = makeWav(1, 1, 16, 100);
  // Offset 34 is the low byte of the bits per sample, 14 bytes into the format chunk's content,
  // which starts at 20.
  twelveBits[34] = 12;
  // The first 36 bytes are the RIFF header and the whole 16-byte format chunk, so the file ends
  // just before the "data" name.
  Bytes noData(good.begin(), good.begin() + 36);
  Bytes ogg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"riff header only", Bytes(good.begin(), good.begin() + 12)},
      {"six channels", sixChannels},
      {"12-bit samples", twelveBits},
      {"no data chunk", noData},
      {"ogg", ogg},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // Taken anew for each case, so that a line logged for an earlier one cannot satisfy the
    // search.
    std::size_t mark = eng::Log::instance().history().size();
    EXPECT_FALSE(eng::AudioClip::decode(name, bytes));
    EXPECT_TRUE(eng::Log::instance().findSince(mark, std::string("cannot decode sound ") + name));
  }
}

TEST(ClipDecoding, CaptureStillBeingWrittenIsCutToWhatIsThere) {
  Bytes b = makeWav(1, 2, 16, 200);
  // A writer that has not closed its file yet leaves the data size at 0; a cut file claims more than it holds.
  Bytes open = b;
  // Offset 40 holds the data size, right after the "data" name at 36. This is true only for a
  // plain header without extension or extra chunk.
  std::memset(open.data() + 40, 0, 4);
  // The header still claims 800 bytes while 699 are left; at 4 bytes a frame that makes 174 whole
  // frames.
  Bytes cut(b.begin(), b.end() - 101);
  auto a = eng::AudioClip::decode("open", open);
  auto c = eng::AudioClip::decode("cut", cut);
  ASSERT_TRUE(a && c);
  EXPECT_EQ(a->frames(), 200u);
  EXPECT_EQ(c->frames(), 174u);  // 101 bytes less is 25.25 frames less; the partial frame is dropped
}

TEST(ClipDecoding, FilesRoundTripAndMissingFilesAreLogged) {
  const auto dir = std::filesystem::temp_directory_path() / ("sd-clip-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto tone = eng::SoundSynth::tone("tone", 440, 0.25f);
  ASSERT_TRUE(tone);
  {
    // The block closes the stream, which flushes it, before the file is loaded.
    std::ofstream out(dir / "tone.wav", std::ios::binary);
    auto bytes = eng::WavCodec::encode(tone->pcm());
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  auto loaded = eng::AudioClip::load(dir / "tone.wav");
  ASSERT_TRUE(loaded);
  // Exact equality: encoding and decoding may not change a single sample.
  EXPECT_EQ(loaded->pcm().samples, tone->pcm().samples);

  std::size_t mark = eng::Log::instance().history().size();
  EXPECT_FALSE(eng::AudioClip::load(dir / "missing.ogg"));
  EXPECT_TRUE(eng::Log::instance().findSince(mark, "missing.ogg: no such file"));
  EXPECT_FALSE(eng::AudioClip::load(dir));
  std::filesystem::remove_all(dir);
}

TEST(SoundSynth, GameSoundsAreUsableAndLoopsHaveNoSeam) {
  struct Case {
    const char* name;
    eng::AudioClipRef clip;
    bool loops;
  };
  const Case cases[] = {
      {"engine_idle", eng::SoundSynth::engineIdle(), true},   {"engine_high", eng::SoundSynth::engineHigh(), true},
      {"engine_start", eng::SoundSynth::engineStart(), false}, {"skid", eng::SoundSynth::skid(), false},
      {"countdown_beep", eng::SoundSynth::countdownBeep(), false}, {"go_beep", eng::SoundSynth::goBeep(), false},
      {"win_jingle", eng::SoundSynth::winJingle(), false},     {"gear_change", eng::SoundSynth::gearChange(), false},
      {"button_click", eng::SoundSynth::buttonClick(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.clip);
    EXPECT_EQ(c.clip->name(), c.name);
    const auto s = sdtest::firstChannel(c.clip->pcm());
    EXPECT_GT(sdtest::rms(s), 0.02);
    const auto& raw = c.clip->pcm().samples;
    if (c.loops) {
      // The jump from the last sample back to the first is no bigger than the largest step inside the clip.
      int largest = 0;
      // Neighbouring entries are compared without regard to channels, so this measures steps in
      // time only for a mono clip.
      for (std::size_t i = 1; i < raw.size(); ++i) largest = std::max(largest, std::abs(raw[i] - raw[i - 1]));
      EXPECT_LE(std::abs(raw.front() - raw.back()), largest);
    } else {
      // One-off sounds start and end at silence, so they do not click.
      EXPECT_LT(std::abs(raw.front()), 400);
      // 400 of 32768 is about 1.2 percent of full scale.
      EXPECT_LT(std::abs(raw.back()), 400);
    }
  }
}

}  // namespace
