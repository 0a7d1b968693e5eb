// A made-up run: a vehicle on a curving, bouncing line with four spinning wheels and a chase camera.
#pragma once

#include <cmath>

#include "replay/Replay.h"

// The same arguments give the same run. Poses are stored frame by frame in the order of tracks
// (body, camera, four wheels), so the two must change together.
inline Replay makeTestRun(float seconds, float step = 0.02f) {
  Replay rp;
  rp.header.vehicleKind = ReplayVehicleKind::Car;
  rp.header.result = ReplayResult::Finished;
  rp.header.courseHash = 0x1234abcd5678ef01ull;
  rp.header.dateUnix = 1798848000;
  rp.header.runSeconds = seconds;
  rp.header.vehicleIndex = 3;
  rp.header.courseMode = 1;
  rp.header.courseLevel = 4;
  rp.stepSeconds = step;
  rp.tracks = {{"", true, true}, {"camera", true, false}};
  for (const char* w : {"wheels/FL", "wheels/FR", "wheels/RL", "wheels/RR"}) rp.tracks.push_back({w, false});
  // The extra one is the frame at time 0: 0.5 s in steps of 0.02 s gives 26 frames, 156 poses and
  // a finish on frame 25.
  const auto frames = std::size_t(seconds / step) + 1;
  for (std::size_t f = 0; f < frames; ++f) {
    const float t = float(f) * step;
    const eng::Vec3 at{80 * std::sin(t * 0.05f), 2 + 1.5f * std::abs(std::sin(t * 0.7f)), 25 * t};
    const eng::Quat heading = glm::angleAxis(t * 0.05f, eng::Vec3(0, 1, 0)) * glm::angleAxis(0.1f * std::sin(t * 3), eng::Vec3(0, 0, 1));
    rp.poses.push_back({at, heading});
    rp.poses.push_back({at + heading * eng::Vec3(0, 2.5f, -7), heading});
    // Wheel poses are offsets from the body, not world positions. Odd w sits at positive x and w
    // below 2 in front, where it also steers, matching FL, FR, RL, RR.
    for (int w = 0; w < 4; ++w)
      rp.poses.push_back({{w % 2 ? 0.8f : -0.8f, -0.3f + 0.05f * std::sin(t * 9 + float(w)), w < 2 ? 1.3f : -1.3f},
                          glm::angleAxis(t * 30, eng::Vec3(1, 0, 0)) * glm::angleAxis(w < 2 ? 0.2f * std::sin(t) : 0.0f, eng::Vec3(0, 1, 0))});
    rp.speeds.push_back(90 + 10 * std::sin(t));
  }
  rp.events = {{10, "pickup Coin3"}, {std::uint32_t(frames - 1), "finish"}};
  return rp;
}
