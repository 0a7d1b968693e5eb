// Reading poses out of a recorded run at any time.
#include "replay/Replay.h"

#include <algorithm>
#include <cmath>

int Replay::trackIndex(std::string_view name) const {
  for (std::size_t i = 0; i < tracks.size(); ++i)
    if (tracks[i].name == name) return int(i);
  return -1;
}

namespace {
struct Between {
  std::size_t a, b;
  float t;
};
// Finds the two frames around a time and the share between them: at 0.05 s with a 0.02 s step,
// frames 2 and 3 and about half. Past the end both are the last frame. Fewer than two frames, or a
// zero, negative or NaN time, give frame 0, so callers must rule out an empty list before
// indexing.
Between between(std::size_t frames, float step, float seconds) {
  if (frames < 2 || !(seconds > 0)) return {0, 0, 0};
  const float at = std::min(seconds / step, float(frames - 1));
  const auto a = std::size_t(std::floor(at));
  const std::size_t b = std::min(a + 1, frames - 1);
  return {a, b, at - float(a)};
}
}  // namespace

ReplayPose Replay::poseAt(std::size_t track, float seconds) const {
  if (track >= tracks.size() || frameCount() == 0) return {};
  const Between w = between(frameCount(), stepSeconds, seconds);
  const ReplayPose& p = pose(w.a, track);
  const ReplayPose& q = pose(w.b, track);
  return {glm::mix(p.position, q.position, w.t), glm::slerp(p.rotation, q.rotation, w.t)};
}

float Replay::speedAt(float seconds) const {
  if (speeds.empty()) return 0;
  const Between w = between(speeds.size(), stepSeconds, seconds);
  return speeds[w.a] + (speeds[w.b] - speeds[w.a]) * w.t;
}

eng::Vec3 Replay::scaleAt(std::size_t track, float seconds) const {
  if (track >= tracks.size() || tracks[track].scales.empty()) return eng::Vec3(1.0f);
  const std::vector<eng::Vec3>& s = tracks[track].scales;
  const Between w = between(s.size(), stepSeconds, seconds);
  return glm::mix(s[w.a], s[w.b], w.t);
}

std::size_t Replay::frameAt(float seconds) const {
  if (frameCount() == 0 || !(seconds > 0)) return 0;
  // A step's own time counts as that step (seeking to a step's time shows it).
  return std::min(std::size_t(std::floor(seconds / stepSeconds + 1e-3f)), frameCount() - 1);
}

bool Replay::shownAt(std::size_t target, std::size_t frame) const {
  // Targets number the vehicle tracks first, then the world tracks: with 3 tracks, target 4 is
  // world[1]. A number beyond both starts as shown.
  bool shown = target < tracks.size()                   ? !tracks[target].hiddenAtGo
               : target - tracks.size() < world.size() ? !world[target - tracks.size()].hiddenAtGo
                                                        : true;
  for (const ReplayEvent& e : events) {
    // Relies on events being in frame order; the target's last event up to the frame decides.
    if (e.frame > frame) break;
    if (e.target == int(target)) shown = e.shown;
  }
  return shown;
}

namespace {
template <typename T>
float along(const std::vector<T>& values, std::size_t frames, float step, float seconds) {
  if (values.empty()) return 0;
  const Between w = between(std::min(values.size(), frames), step, seconds);
  // Converted before subtracting, as unsigned counts would wrap if a later one were smaller.
  return float(values[w.a]) + (float(values[w.b]) - float(values[w.a])) * w.t;
}
}  // namespace

float Replay::clockAt(const ReplayWorldTrack& track, float seconds) const {
  return along(track.clock, track.clock.size(), stepSeconds, seconds);
}

float Replay::drawnFramesAt(float seconds) const { return along(drawnFrames, drawnFrames.size(), stepSeconds, seconds); }

ReplayPose Replay::worldPoseAt(const ReplayWorldTrack& track, float seconds) const {
  if (track.poses.empty()) return track.rest;
  // Poses begin at firstFrame, so the time is shifted: with firstFrame 100 and a 0.02 s step, 2.5
  // s reads about pose 25. Earlier times come out negative and give the first pose.
  const Between w = between(track.poses.size(), stepSeconds, seconds - float(track.firstFrame) * stepSeconds);
  const ReplayPose& p = track.poses[w.a];
  const ReplayPose& q = track.poses[w.b];
  return {glm::mix(p.position, q.position, w.t), glm::slerp(p.rotation, q.rotation, w.t)};
}

bool Replay::appeared(const ReplayWorldTrack& track, float seconds) const {
  return !track.poses.empty() && frameAt(seconds) >= track.firstFrame;
}
