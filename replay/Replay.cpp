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
