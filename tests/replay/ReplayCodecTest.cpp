#include <gtest/gtest.h>

#include "replay/ReplayCodec.h"
#include "tests/replay/ReplayTestRun.h"

namespace {
float degreesBetween(const eng::Quat& a, const eng::Quat& b) {
  // From the vector part: acos of a dot product near 1 loses the small angles to rounding.
  const eng::Quat d = glm::inverse(a) * b;
  return glm::degrees(2 * std::asin(std::min(1.0f, glm::length(eng::Vec3(d.x, d.y, d.z)))));
}
}  // namespace

TEST(ReplayCodec, RoundTripKeepsHeaderPosesSpeedsAndEvents) {
  const Replay run = makeTestRun(20);
  const ReplayReadResult read = decodeReplay(encodeReplay(run));
  ASSERT_TRUE(read.replay) << read.error;
  const Replay& back = *read.replay;
  EXPECT_EQ(back.header.version, kReplayFormatVersion);
  EXPECT_EQ(back.header.courseHash, run.header.courseHash);
  EXPECT_EQ(back.header.result, ReplayResult::Finished);
  EXPECT_EQ(back.header.dateUnix, run.header.dateUnix);
  EXPECT_EQ(back.header.vehicleIndex, 3u);
  EXPECT_EQ(back.header.courseLevel, 4);
  EXPECT_FLOAT_EQ(back.header.runSeconds, 20);
  ASSERT_EQ(back.tracks.size(), run.tracks.size());
  EXPECT_EQ(back.tracks[2].name, "wheels/FL");
  EXPECT_TRUE(back.tracks[1].world);
  EXPECT_TRUE(back.tracks[0].focus);
  EXPECT_FALSE(back.tracks[1].focus);
  EXPECT_FALSE(back.tracks[3].world);
  ASSERT_EQ(back.frameCount(), run.frameCount());
  float worstMetres = 0, worstDegrees = 0;
  for (std::size_t i = 0; i < run.poses.size(); ++i) {
    worstMetres = std::max(worstMetres, glm::length(back.poses[i].position - run.poses[i].position));
    worstDegrees = std::max(worstDegrees, degreesBetween(back.poses[i].rotation, run.poses[i].rotation));
  }
  EXPECT_LT(worstMetres, 0.001f);
  EXPECT_LT(worstDegrees, 0.05f);
  ASSERT_EQ(back.speeds.size(), run.speeds.size());
  EXPECT_NEAR(back.speeds[77], run.speeds[77], 0.05f);
  ASSERT_EQ(back.events.size(), 2u);
  EXPECT_EQ(back.events[1].text, "finish");
  EXPECT_EQ(back.events[1].frame, run.frameCount() - 1);
}

TEST(ReplayCodec, PoseBetweenFramesIsInterpolatedAndClampedToTheRun) {
  Replay rp;
  rp.tracks = {{"", true}};
  rp.poses = {{{0, 0, 0}, {1, 0, 0, 0}}, {{1, 0, 2}, glm::angleAxis(glm::radians(10.0f), eng::Vec3(0, 1, 0))}};
  rp.stepSeconds = 0.02f;
  EXPECT_NEAR(rp.poseAt(0, 0.01f).position.z, 1.0f, 1e-4f);
  EXPECT_NEAR(degreesBetween(rp.poseAt(0, 0.01f).rotation, glm::angleAxis(glm::radians(5.0f), eng::Vec3(0, 1, 0))), 0, 0.01f);
  EXPECT_EQ(rp.poseAt(0, 5).position, eng::Vec3(1, 0, 2));
  EXPECT_EQ(rp.poseAt(0, -1).position, eng::Vec3(0, 0, 0));
}

TEST(ReplayCodec, DamagedForeignTruncatedAndFutureFilesAreRefusedWithAReason) {
  const std::string good = encodeReplay(makeTestRun(3));
  std::string future = good;
  future[4] = char(kReplayFormatVersion + 1);
  std::string flipped = good;
  flipped[good.size() / 2] ^= 0x40;
  std::string header = good;
  header[6] = 9;  // no such vehicle kind
  // Found by fuzzing: frames and events but no track, which read once and could not be written back.
  const unsigned char trackless[] = {0x0a, 0xd7, 0xe3, 0x3c, 0xff, 0x3f, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00,
                                     0x18, 0x02, 0x00, 0x01, 0x00, 0x00, 0x80, 0x00, 0x04, 0x00, 0x00, 0x00, 0x53, 0x44,
                                     0x52, 0x50, 0x00, 0x00, 0x00, 0x57, 0x01, 0x00, 0x78, 0x00, 0x01, 0x01, 0x01, 0x00};
  const std::string tracklessFile = frameReplayBody(ReplayHeader{}, std::string_view(reinterpret_cast<const char*>(trackless), sizeof trackless));
  const struct {
    const char* what;
    std::string bytes;
    const char* says;
  } cases[] = {
      {"empty", "", "not a replay file"},
      {"foreign", "<?xml version=\"1.0\"?><course/>" + std::string(40, ' '), "not a replay file"},
      {"header cut", good.substr(0, 20), "truncated"},
      {"body cut", good.substr(0, good.size() - 10), "truncated"},
      {"trailing", good + "xx", "follow the end"},
      {"future", future, "newer than this game reads"},
      {"flipped", flipped, "damaged"},
      {"header", header, "damaged"},
      {"trackless", tracklessFile, "damaged"},
  };
  for (const auto& c : cases) {
    const ReplayReadResult r = decodeReplay(c.bytes);
    EXPECT_FALSE(r.replay) << c.what;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.what << ": " << r.error;
  }
}
