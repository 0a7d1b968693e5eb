// What the mixer really outputs: sounds are captured through OpenAL's wave-file writer and measured.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavCodec.h"
#include "engine/core/Engine.h"
#include "tests/engine/audio/SignalAnalysis.h"

namespace {

// Plays scenes through the real engine with OpenAL writing to a WAV file, then measures the tones
// in that file. Each capture builds a scene, steps it in real time, destroys the engine so that
// the file is complete, and decodes the result. Most checks are ratios to a level measured in the
// same way, so the mixer's overall gain matters little. The process id in the directory name keeps
// test processes that run side by side apart.
const std::filesystem::path kDir = std::filesystem::temp_directory_path() / ("sd-wave-" + std::to_string(::getpid()));
const std::filesystem::path kFile = kDir / "capture.wav";

// OpenAL reads its configuration once per process, before the first device opens: so this runs before main.
const bool kConfigured = [] {
  // Globals in one source file are initialised in the order written, so kDir and kFile are ready
  // here. The directory has to exist before the stream can create a file in it.
  std::filesystem::create_directories(kDir);
  // The temporary stream is closed at the end of this statement, so the text is on disk before
  // OpenAL looks for it.
  std::ofstream(kDir / "alsoft.conf") << "drivers=wave\n[wave]\nfile=" << kFile.string() << "\n";
  setenv("ALSOFT_CONF", (kDir / "alsoft.conf").c_str(), 1);
  setenv("ALSOFT_DRIVERS", "wave", 1);
  return true;
}();

// Globals are destroyed in reverse order, so this runs while kDir still holds its path.
struct Cleanup {
  ~Cleanup() { std::filesystem::remove_all(kDir); }
} cleanup;

constexpr int kRate = 44100;

/// Builds a scene, runs it in real time for the given seconds, closes the device and returns the first channel.
std::vector<float> capture(const std::function<void(eng::Engine&, eng::Scene&)>& setup, float seconds,
                           const std::function<void(eng::Engine&, float)>& everyFrame = {}) {
  {
    eng::Engine engine;
    eng::Scene& scene = engine.loadEmptyScene("Capture");
    // Finished while still empty, so setup adds its objects to a scene that is already running and
    // can play them at once.
    scene.finishBuild();
    setup(engine, scene);
    const auto start = std::chrono::steady_clock::now();
    // The steady clock, not the number of steps, decides the length, because the device writes in
    // real time. Game time therefore need not match t.
    for (;;) {
      const float t = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
      if (t >= seconds) break;
      // Called ahead of step, so that a change made here is taken up in the same frame.
      if (everyFrame) everyFrame(engine, t);
      engine.step(0.01f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }  // the device closes with the engine, which finishes the file
  std::ifstream in(kFile, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto pcm = eng::WavCodec::decode(bytes, error);
  // ASSERT_TRUE cannot be used in a function that returns a value, so the failure is recorded and
  // the caller gets an empty vector.
  EXPECT_TRUE(pcm) << error;
  if (!pcm) return {};
  EXPECT_EQ(pcm->sampleRate, kRate);
  return sdtest::firstChannel(*pcm);
}

eng::AudioSource* loopingTone(eng::Scene& scene, float frequency, float amplitude = 0.4f) {
  auto* s = scene.createObject("Tone")->add<eng::AudioSource>();
  s->clip = eng::SoundSynth::tone("tone", frequency, 0.5f, amplitude);
  s->loop = true;
  return s;
}

TEST(WaveCapture, VolumePitchAndListenerVolumeAreHeard) {
  ASSERT_TRUE(kConfigured);
  double reference = 0;
  {
    const auto s = sdtest::audible(capture([](eng::Engine&, eng::Scene& scene) { loopingTone(scene, 440)->play(); }, 0.35f));
    // At least 0.2 s of the 0.35 s must be audible, or the slice below would be too short to
    // measure.
    ASSERT_GT(s.size(), std::size_t(kRate / 5));
    // The middle 60 percent leaves out the onset and the cut-off.
    const auto mid = sdtest::slice(s, 0.2, 0.8);
    reference = sdtest::toneAmplitude(mid, 440, kRate);
    EXPECT_GT(reference, 0.05);
    // The plain tone must have next to nothing at 880, or the double pitch case would prove
    // little.
    EXPECT_LT(sdtest::toneAmplitude(mid, 880, kRate), reference * 0.05);
  }
  struct Case {
    const char* name;
    float volume, pitch, listener;
    // Both are fractions of the reference amplitude: double pitch moves the whole tone from 440 to
    // 880, hence 0 and 1.
    double expectedAt440, expectedAt880;
  };
  const Case cases[] = {
      {"half volume", 0.5f, 1, 1, 0.5, 0},
      {"double pitch", 1, 2, 1, 0, 1},
      {"half listener volume", 1, 1, 0.5f, 0.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto s = sdtest::audible(capture(
        [&](eng::Engine& engine, eng::Scene& scene) {
          engine.setListenerVolume(c.listener);
          auto* src = loopingTone(scene, 440);
          src->volume = c.volume;
          src->pitch = c.pitch;
          src->play();
        },
        0.35f));
    ASSERT_GT(s.size(), std::size_t(kRate / 5));
    const auto mid = sdtest::slice(s, 0.2, 0.8);
    EXPECT_NEAR(sdtest::toneAmplitude(mid, 440, kRate) / reference, c.expectedAt440, 0.08);
    EXPECT_NEAR(sdtest::toneAmplitude(mid, 880, kRate) / reference, c.expectedAt880, 0.08);
  }
}

TEST(WaveCapture, ListenerVolumeZeroSilencesAndChangesApplyWhilePlaying) {
  // Muted from the start: nothing at all reaches the output.
  const auto muted = capture(
      [](eng::Engine& engine, eng::Scene& scene) {
        engine.setListenerVolume(0);
        loopingTone(scene, 440)->play();
      },
      0.25f);
  // Measured on the uncut signal: audible() would trim away a faint leak below its threshold and
  // hide it.
  EXPECT_LT(sdtest::rms(muted), 1e-4);

  // Pitch raised and volume lowered while the sound plays, as the bike's engine layers do each frame.
  eng::AudioSource* src = nullptr;
  // src is set during setup so that the frame callback can reach the source; it dies with the
  // engine inside capture.
  const auto s = sdtest::audible(capture([&](eng::Engine&, eng::Scene& scene) { (src = loopingTone(scene, 440))->play(); },
                                         0.6f, [&](eng::Engine&, float t) {
                                           if (t > 0.3f) {
                                             src->pitch = 1.5f;
                                             src->volume = 0.5f;
                                           }
                                         }));
  // For a stretch of 0.6 s these cover about 0.06 to 0.21 s and 0.42 to 0.57 s, well clear of the
  // change at 0.3 s. A pitch of 1.5 turns 440 into 660.
  const auto before = sdtest::slice(s, 0.1, 0.35), after = sdtest::slice(s, 0.7, 0.95);
  const double a = sdtest::toneAmplitude(before, 440, kRate);
  EXPECT_GT(a, 0.05);
  EXPECT_LT(sdtest::toneAmplitude(before, 660, kRate), a * 0.1);
  EXPECT_NEAR(sdtest::toneAmplitude(after, 660, kRate) / a, 0.5, 0.08);
  EXPECT_LT(sdtest::toneAmplitude(after, 440, kRate), a * 0.1);
}

TEST(WaveCapture, OneShotOverlapsTheSourcesOwnClip) {
  const auto s = sdtest::audible(capture(
      [](eng::Engine&, eng::Scene& scene) {
        auto* src = loopingTone(scene, 440);
        src->play();
        src->playOneShot(eng::SoundSynth::tone("shot", 660, 0.15f, 0.4f));
      },
      0.45f));
  // Guarantees that the fixed range below, which ends at sample 5512, lies inside the vector.
  ASSERT_GT(s.size(), std::size_t(kRate / 4));
  // While the one-shot sounds both tones are there; once it has ended only the loop is left.
  const std::vector<float> during(s.begin() + kRate / 50, s.begin() + kRate / 8);
  // Starts about 0.3 s into the sound, long after the 0.15 s shot is over.
  const auto late = sdtest::slice(s, 0.7, 0.95);
  const double loopLevel = sdtest::toneAmplitude(during, 440, kRate);
  EXPECT_GT(loopLevel, 0.05);
  // Both tones were made with amplitude 0.4, so they should be equally strong.
  EXPECT_NEAR(sdtest::toneAmplitude(during, 660, kRate) / loopLevel, 1.0, 0.15);
  EXPECT_NEAR(sdtest::toneAmplitude(late, 440, kRate) / loopLevel, 1.0, 0.15);
  EXPECT_LT(sdtest::toneAmplitude(late, 660, kRate), loopLevel * 0.05);
}

}  // namespace
