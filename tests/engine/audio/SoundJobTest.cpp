// Sounds made a slice at a time are the same, sample for sample, as made at once, whatever the slices.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/SoundSynth.h"

namespace {
using eng::SoundSynth;

struct Case {
  const char* name;
  std::shared_ptr<eng::SoundJob> (*job)();
  eng::AudioClipRef (*whole)();
};

const Case kCases[] = {{"engine idle", SoundSynth::engineIdleJob, SoundSynth::engineIdle},
                       {"engine high", SoundSynth::engineHighJob, SoundSynth::engineHigh},
                       {"engine start", SoundSynth::engineStartJob, SoundSynth::engineStart},
                       {"skid", SoundSynth::skidJob, SoundSynth::skid}};

TEST(SoundJob, SlicesMakeTheSameSamplesAsOneGo) {
  for (const Case& c : kCases) {
    const eng::AudioClipRef whole = c.whole();
    ASSERT_TRUE(whole) << c.name;
    // One sample, an odd slice that leaves a short tail, and a slice longer than the sound.
    for (std::size_t slice : {std::size_t(1), std::size_t(4097), std::size_t(1) << 20}) {
      auto job = c.job();
      eng::AudioClipRef clip;
      std::size_t calls = 0;
      while (!clip && calls < 100000) {
        clip = job->run(slice);
        ++calls;
      }
      ASSERT_TRUE(clip) << c.name << " in slices of " << slice;
      EXPECT_EQ(calls, (whole->pcm().frames() + slice - 1) / slice) << c.name << ": done with its last sample";
      EXPECT_EQ(clip->pcm().samples, whole->pcm().samples) << c.name << " in slices of " << slice;
      EXPECT_EQ(clip->pcm().sampleRate, whole->pcm().sampleRate);
      EXPECT_EQ(job->run(slice), nullptr) << c.name << ": a finished job hands out nothing more";
    }
  }
}
}  // namespace
