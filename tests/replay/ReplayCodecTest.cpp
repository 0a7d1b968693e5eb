#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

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

// The readout of a run watched straight after the drive and of the same run read back from its file:
// speeds a hair either side of a tenth, and of a half km/h, once rounded two ways showed 100 and 101.
TEST(ReplayCodec, SpeedReadoutIsTheSameBeforeAndAfterTheFile) {
  Replay run = makeTestRun(2);
  const float driven[] = {100.46f, 100.449f, 100.551f, 99.95f, 0.04f, 0.051f, 187.25f, 187.349f, 62.5f, 300.0f};
  for (std::size_t f = 0; f < run.speeds.size(); ++f) run.speeds[f] = replaySpeedAsKept(driven[f % std::size(driven)]);
  const ReplayReadResult read = decodeReplay(encodeReplay(run));
  ASSERT_TRUE(read.replay) << read.error;
  ASSERT_EQ(read.replay->speeds.size(), run.speeds.size());
  for (std::size_t f = 0; f < run.speeds.size(); ++f) EXPECT_EQ(read.replay->speeds[f], run.speeds[f]) << "frame " << f;
  // Between frames too, where the readout is interpolated.
  const float end = float(run.speeds.size()) * run.stepSeconds;
  for (float t = 0; t < end; t += run.stepSeconds * 0.1f)
    EXPECT_EQ(std::lround(read.replay->speedAt(t)), std::lround(run.speedAt(t))) << "at " << t << " s";
  for (const float kmh : driven) EXPECT_NEAR(replaySpeedAsKept(kmh), kmh, 0.051f) << kmh;
}

namespace {
// The test run with the course's moving parts: a timed hazard, a rotator, a spike strip, a pickup taken
// at frame 30 and a ragdoll thrown off at frame 60 of a vehicle whose rider's hips then hide; a restart
// removes it at frame 90, and a second crash throws it off again at frame 110.
ReplayWorldTrack part(const char* name, ReplayWorldKind kind, const char* label = "") {
  ReplayWorldTrack t;
  t.name = name;
  t.kind = kind;
  t.label = label;
  return t;
}

Replay withWorld(float seconds) {
  Replay rp = makeTestRun(seconds);
  const std::size_t frames = rp.frameCount();
  ReplayWorldTrack hazard = part("levels3[0]/DeathObstacle", ReplayWorldKind::Timed);
  hazard.move = 4;
  hazard.amplitude = 5;
  hazard.period = 3;
  hazard.phase = 0.5f;
  hazard.rest = {{10, 2, 300}, glm::angleAxis(0.3f, eng::Vec3(0, 1, 0))};
  ReplayWorldTrack rotator = part("levels3[0]/Flag/FlagCloth", ReplayWorldKind::Turning);
  rotator.rest = {{0, 1.4f, 0}, {1, 0, 0, 0}};
  rotator.degreesPerFrame = {0, -2, 0};
  ReplayWorldTrack strip = part("levels3[0]/SpikeStrip", ReplayWorldKind::Looping);
  ReplayWorldTrack pickup = part("levels3[0]/NitroPickup", ReplayWorldKind::Still, "pickup");
  ReplayWorldTrack ragdoll = part("char_ragDoll(Clone)", ReplayWorldKind::Posed);
  ragdoll.hiddenAtGo = true;
  ragdoll.firstFrame = 60;
  for (std::size_t f = 0; f < frames; ++f) {
    hazard.clock.push_back(12.5f + 0.02f * float(f));
    strip.clock.push_back(0.017f * float(f));
    rp.drawnFrames.push_back(std::uint32_t(f * 6 / 5));
    if (f >= 60) ragdoll.poses.push_back({{1, 2 - 0.01f * float(f), 3 + 0.2f * float(f)}, glm::angleAxis(0.05f * float(f), eng::Vec3(1, 0, 0))});
  }
  const int tracks = int(rp.tracks.size());
  rp.world = {hazard, rotator, strip, pickup, ragdoll};
  rp.events = {{30, "pickup", tracks + 3, false}, {60, "", 4, false}, {60, "", tracks + 4, true}};
  if (frames > 110) {
    ReplayWorldTrack again = ragdoll;
    again.firstFrame = 110;
    again.poses.erase(again.poses.begin(), again.poses.begin() + 50);
    for (ReplayPose& p : again.poses) p.position.x += 40;
    rp.world[4].poses.resize(30);
    rp.world.push_back(again);
    rp.events.insert(rp.events.end(), {{90, "", 4, true}, {90, "", tracks + 4, false}, {110, "", 4, false}, {110, "", tracks + 5, true}});
  }
  rp.events.push_back({std::uint32_t(frames - 1), "finish"});
  return rp;
}
}  // namespace

TEST(ReplayCodec, RoundTripKeepsTheCoursesMovingPartsAndWhatSwitched) {
  const Replay run = withWorld(3);
  const ReplayReadResult read = decodeReplay(encodeReplay(run));
  ASSERT_TRUE(read.replay) << read.error;
  const Replay& back = *read.replay;
  ASSERT_EQ(back.world.size(), run.world.size());
  for (std::size_t i = 0; i < run.world.size(); ++i) {
    EXPECT_EQ(back.world[i].name, run.world[i].name);
    EXPECT_EQ(back.world[i].kind, run.world[i].kind) << run.world[i].name;
    EXPECT_EQ(back.world[i].label, run.world[i].label);
    EXPECT_EQ(back.world[i].hiddenAtGo, run.world[i].hiddenAtGo);
  }
  const ReplayWorldTrack &hazard = back.world[0], &rotator = back.world[1], &ragdoll = back.world[4];
  EXPECT_EQ(hazard.move, 4);
  EXPECT_FLOAT_EQ(hazard.phase, 0.5f);
  EXPECT_EQ(hazard.rest.position, eng::Vec3(10, 2, 300));
  EXPECT_NEAR(back.clockAt(hazard, 1.01f), 12.5f + 1.01f, 1e-3f);
  EXPECT_NEAR(back.clockAt(back.world[2], 2), 0.017f * 100, 1e-3f);
  EXPECT_EQ(rotator.degreesPerFrame, eng::Vec3(0, -2, 0));
  EXPECT_NEAR(back.drawnFramesAt(1), 60, 1e-3f);
  EXPECT_EQ(ragdoll.firstFrame, 60u);
  ASSERT_EQ(ragdoll.poses.size(), run.world[4].poses.size());
  EXPECT_LT(glm::length(back.worldPoseAt(ragdoll, 1.6f).position - run.world[4].poses[20].position), 0.001f);
  EXPECT_FALSE(back.appeared(ragdoll, 1.18f));
  EXPECT_TRUE(back.appeared(ragdoll, 1.2f));
  // Each crash keeps its own poses: the second from its own first frame.
  const ReplayWorldTrack& again = back.world[5];
  EXPECT_EQ(again.firstFrame, 110u);
  ASSERT_EQ(again.poses.size(), run.world[5].poses.size());
  EXPECT_LT(glm::length(back.worldPoseAt(again, 2.4f).position - run.world[5].poses[10].position), 0.001f);
  EXPECT_FALSE(back.appeared(again, 2.18f));
  // The pickup shows until its event's frame, the rider's hips until each crash and again after the
  // restart, each ragdoll from its crash to the restart that removes it.
  const std::size_t pickup = back.tracks.size() + 3, thrown = back.tracks.size() + 4, thrownAgain = back.tracks.size() + 5;
  const struct {
    std::size_t target, frame;
    bool shown;
  } shown[] = {{pickup, 29, true},  {pickup, 30, false},  {pickup, 150, false},     {4, 59, true},          {4, 60, false},
               {4, 90, true},       {4, 110, false},      {thrown, 59, false},      {thrown, 60, true},     {thrown, 89, true},
               {thrown, 90, false}, {thrown, 140, false}, {thrownAgain, 109, false}, {thrownAgain, 110, true}, {thrownAgain, 149, true}};
  for (const auto& c : shown) EXPECT_EQ(back.shownAt(c.target, c.frame), c.shown) << c.target << " at " << c.frame;
}

TEST(ReplayCodec, SwellingPartKeepsItsScale) {
  // The last wheel stands in for a fireball that swells from half a metre to six and shrinks away.
  Replay run = makeTestRun(2);
  ReplayTrack& ball = run.tracks.back();
  ball.scaled = true;
  for (std::size_t f = 0; f < run.frameCount(); ++f) ball.scales.push_back(eng::Vec3(0.5f + 6 * std::sin(float(f) * 0.03f)));
  const ReplayReadResult read = decodeReplay(encodeReplay(run));
  ASSERT_TRUE(read.replay) << read.error;
  const Replay& back = *read.replay;
  const std::size_t last = back.tracks.size() - 1;
  ASSERT_TRUE(back.tracks[last].scaled);
  for (const float t : {0.0f, 0.5f, 1.01f, 2.0f}) {
    const float f = t / run.stepSeconds;
    EXPECT_NEAR(back.scaleAt(last, t).x, 0.5f + 6 * std::sin(f * 0.03f), 0.01f) << t;
  }
  EXPECT_EQ(back.scaleAt(0, 1), eng::Vec3(1.0f));
  // A file of the version before keeps no scale: the part shows at its own.
  const ReplayReadResult older = decodeReplay(encodeReplay(run, 2));
  ASSERT_TRUE(older.replay) << older.error;
  EXPECT_FALSE(older.replay->tracks[last].scaled);
  EXPECT_EQ(older.replay->scaleAt(last, 1), eng::Vec3(1.0f));
}

TEST(ReplayCodec, FirstFormatFilesAreStillRead) {
  const Replay run = withWorld(2);
  const ReplayReadResult read = decodeReplay(encodeReplay(run, 1));
  ASSERT_TRUE(read.replay) << read.error;
  EXPECT_EQ(read.replay->header.version, 1);
  EXPECT_EQ(read.replay->frameCount(), run.frameCount());
  EXPECT_LT(glm::length(read.replay->pose(70, 0).position - run.pose(70, 0).position), 0.001f);
  EXPECT_TRUE(read.replay->world.empty());
  ASSERT_EQ(read.replay->events.size(), run.events.size());
  EXPECT_EQ(read.replay->events[0].target, -1);
  EXPECT_TRUE(read.replay->shownAt(4, 100));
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
  std::string ancient = good;
  ancient[4] = 0;
  // What a writer should never make: a switch of a part the run does not have, a ragdoll whose poses
  // do not reach the end of the run in a file older than the ones that end them when it leaves, and
  // one whose poses outlast the run.
  Replay strayEvent = withWorld(2);
  strayEvent.events.push_back({5, "", int(strayEvent.tracks.size() + strayEvent.world.size()), true});
  Replay shortRagdoll = withWorld(2);
  shortRagdoll.world[4].poses.pop_back();
  Replay longRagdoll = withWorld(3);
  longRagdoll.world[5].poses.push_back({});
  // Found by fuzzing: a frame clock of -1, which no count can hold. One frame of one track at rest,
  // no speeds, then the clock.
  const unsigned char negativeClock[] = {0x0a, 0xd7, 0xa3, 0x3c, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00,
                                         0x80, 0x40, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00, 0x00};
  const std::string negativeClockFile =
      frameReplayBody(ReplayHeader{}, std::string_view(reinterpret_cast<const char*>(negativeClock), sizeof negativeClock));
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
      {"ancient", ancient, "older than this game reads"},
      {"stray event", encodeReplay(strayEvent), "an event is damaged"},
      {"short ragdoll", encodeReplay(shortRagdoll, 2), "a moving part is damaged"},
      {"long ragdoll", encodeReplay(longRagdoll), "a moving part is damaged"},
      {"negative clock", negativeClockFile, "the frame clock is damaged"},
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
