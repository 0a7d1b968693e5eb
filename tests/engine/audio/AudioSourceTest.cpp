// Audio sources on OpenAL's null output and on the fallbacks used when no device opens.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

struct AudioWorld {
  explicit AudioWorld(std::optional<eng::AudioSettings> settings = std::nullopt) {
    if (settings) engine.module<eng::AudioModule>().configure(*settings);
    scene = &engine.loadEmptyScene("Audio");
  }
  void frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) engine.step(dt);
  }
  /// Frames in real time, for outputs that mix in real time.
  void realFrames(float seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      engine.step(0.01f);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  eng::Engine engine;
  eng::Scene* scene = nullptr;
};

std::size_t audioLinesSince(std::size_t mark) {
  std::size_t n = 0;
  const auto& h = eng::Log::instance().history();
  for (std::size_t i = mark; i < h.size(); ++i)
    if (h[i].text.rfind("Audio", 0) == 0) ++n;
  return n;
}

TEST(AudioSource, AddedAtRunTimePlaysStopsAndOverlapsOneShots) {
  AudioWorld w;
  w.scene->finishBuild();
  auto* source = w.scene->createObject("Bike")->add<eng::AudioSource>();
  EXPECT_FALSE(source->isPlaying());  // no clip yet when it was enabled
  source->clip = eng::SoundSynth::engineIdle();
  source->loop = true;
  source->play();
  w.frames(2);
  EXPECT_EQ(w.engine.module<eng::AudioModule>().output(), eng::AudioOutput::Device);
  EXPECT_TRUE(source->isPlaying());

  source->playOneShot(eng::SoundSynth::gearChange());
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->oneShotsPlaying(), 1);
  // More one-shots than the cap replace the oldest; the source's own clip keeps playing. The clip is
  // made once: made ten times under the sanitizers on a busy machine, the first copies had ended
  // before the last one started.
  const auto jingle = eng::SoundSynth::winJingle();
  for (int i = 0; i < 10; ++i) source->playOneShot(jingle);
  EXPECT_EQ(source->oneShotsPlaying(), int(eng::AudioSource::kMaxOneShots));
  EXPECT_EQ(source->oneShotCount(), 11u);
  EXPECT_TRUE(source->isPlaying());

  source->stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->oneShotsPlaying(), 0);

  // Play restarts from the start; changing the clip stops the old one at the end of the frame.
  source->play();
  source->play();
  EXPECT_EQ(source->playCount(), 3u);
  source->clip = eng::SoundSynth::engineHigh();
  w.frames(1);
  EXPECT_FALSE(source->isPlaying());
  source->play();
  EXPECT_TRUE(source->isPlaying());
}

TEST(AudioSource, EnablingAPlayOnStartSourcePlaysIt) {
  AudioWorld w;
  auto* bike = w.scene->createObject("Bike");
  auto* engineSound = bike->add<eng::AudioSource>();
  engineSound->clip = eng::SoundSynth::engineIdle();
  engineSound->loop = true;
  auto* win = w.scene->createObject("winsound");
  win->add<eng::AudioSource>()->clip = eng::SoundSynth::winJingle();
  win->setActive(false);
  auto* quiet = bike->add<eng::AudioSource>();
  quiet->clip = eng::SoundSynth::skid();
  quiet->playOnAwake = false;
  w.scene->finishBuild();

  EXPECT_TRUE(engineSound->isPlaying());
  EXPECT_FALSE(quiet->isPlaying());
  EXPECT_FALSE(win->get<eng::AudioSource>()->isPlaying());
  win->setActive(true);
  EXPECT_TRUE(win->get<eng::AudioSource>()->isPlaying());

  // Disabling stops it; a disabled source ignores play() with a single log line however often it is called.
  engineSound->setEnabled(false);
  EXPECT_FALSE(engineSound->isPlaying());
  std::size_t mark = eng::Log::instance().history().size();
  for (int i = 0; i < 5; ++i) engineSound->play();
  EXPECT_FALSE(engineSound->isPlaying());
  std::size_t lines = 0;
  while (eng::Log::instance().findSince(mark, "while the source is disabled")) ++lines;
  EXPECT_EQ(lines, 1u);
  engineSound->setEnabled(true);
  EXPECT_TRUE(engineSound->isPlaying());

  bike->setActive(false);
  EXPECT_FALSE(engineSound->isPlaying());
  bike->setActive(true);
  EXPECT_TRUE(engineSound->isPlaying());
  EXPECT_FALSE(quiet->isPlaying());

  // A copy of a play-on-start source plays as soon as it exists.
  auto* copy = w.scene->instantiate(*win);
  EXPECT_TRUE(copy->get<eng::AudioSource>()->isPlaying());
}

TEST(AudioSource, ShortClipEndsWhileALoopGoesOn) {
  AudioWorld w;
  w.scene->finishBuild();
  auto* obj = w.scene->createObject("Speaker");
  auto* once = obj->add<eng::AudioSource>();
  once->clip = eng::SoundSynth::buttonClick();
  auto* looped = obj->add<eng::AudioSource>();
  looped->clip = eng::SoundSynth::tone("short", 440, 0.05f);
  looped->loop = true;
  once->play();
  looped->play();
  once->playOneShot(eng::SoundSynth::buttonClick());
  w.realFrames(0.3f);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_EQ(once->oneShotsPlaying(), 0);
  EXPECT_TRUE(looped->isPlaying());
}

TEST(AudioSource, NoDeviceFallsBackToASilentMixWithOneLogLine) {
  std::size_t mark = eng::Log::instance().history().size();
  AudioWorld w(eng::AudioSettings{.device = "no such device"});
  w.scene->finishBuild();
  auto* source = w.scene->createObject("Bike")->add<eng::AudioSource>();
  source->clip = eng::SoundSynth::tone("tenth", 440, 0.1f);
  source->play();
  source->playOneShot(eng::SoundSynth::tone("tenth", 440, 0.1f));
  EXPECT_EQ(w.engine.module<eng::AudioModule>().output(), eng::AudioOutput::Fallback);
  EXPECT_TRUE(source->isPlaying());
  // The silent mix advances with the frames, so sounds still end after their length.
  w.frames(10);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->oneShotsPlaying(), 0);
  w.frames(100);
  EXPECT_EQ(audioLinesSince(mark), 1u);
}

TEST(AudioSource, WithNoOutputAtAllSourcesAreSilentNoOps) {
  std::size_t mark = eng::Log::instance().history().size();
  AudioWorld w(eng::AudioSettings{.device = "no such device", .allowFallback = false});
  auto* source = w.scene->createObject("Bike")->add<eng::AudioSource>();
  source->clip = eng::SoundSynth::engineIdle();
  w.scene->finishBuild();
  source->play();
  source->playOneShot(eng::SoundSynth::gearChange());
  source->pitch = 2;
  w.frames(50);
  source->stop();
  EXPECT_EQ(w.engine.module<eng::AudioModule>().output(), eng::AudioOutput::None);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->oneShotsPlaying(), 0);
  EXPECT_EQ(audioLinesSince(mark), 1u);
}

}  // namespace

TEST(AudioSource, TheMasterVolumeScalesWhateverTheGameSetsTheListenerTo) {
  AudioWorld w;
  w.scene->finishBuild();
  auto& audio = w.engine.module<eng::AudioModule>();
  ASSERT_TRUE(audio.ensureOpen());
  struct Case {
    float master, listener, gain;
  } cases[] = {{1, 1, 1}, {0.5f, 1, 0.5f}, {0.5f, 0.4f, 0.2f}, {0, 1, 0}, {3, 1, 1}, {-1, 1, 0}, {std::nanf(""), 0.3f, 0.3f}};
  for (const Case& c : cases) {
    audio.setMasterVolume(c.master);
    w.engine.setListenerVolume(c.listener);
    w.frames(1);
    EXPECT_FLOAT_EQ(audio.appliedGain(), c.gain) << c.master << " x " << c.listener;
  }
}
