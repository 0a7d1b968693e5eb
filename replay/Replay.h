// One recorded run as the game holds it in memory: who drove what where, and each step's poses.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

enum class ReplayVehicleKind : std::uint8_t { Car = 0, Bike = 1 };
enum class ReplayResult : std::uint8_t { Left = 0, Finished = 1, Failed = 2 };

struct ReplayHeader {
  std::uint16_t version = 0;
  ReplayVehicleKind vehicleKind = ReplayVehicleKind::Car;
  ReplayResult result = ReplayResult::Left;
  /// The course file's content hash; a replay plays only on the course it was driven on.
  std::uint64_t courseHash = 0;
  std::int64_t dateUnix = 0;
  float runSeconds = 0;
  std::uint32_t vehicleIndex = 0;
  std::uint16_t courseMode = 0;
  std::uint16_t courseLevel = 0;
};

struct ReplayPose {
  eng::Vec3 position{0.0f};
  eng::Quat rotation{1, 0, 0, 0};
};

struct ReplayTrack {
  /// The object's path under the vehicle ("" for the vehicle itself), or a fixed name such as "camera".
  std::string name;
  /// The pose is in world space; otherwise it is relative to the object's parent.
  bool world = false;
  /// The part that carries the vehicle's body: what the viewer's cameras look at and ghosts are timed by.
  bool focus = false;
};

struct ReplayEvent {
  std::uint32_t frame = 0;
  std::string text;
};

struct Replay {
  ReplayHeader header;
  float stepSeconds = 0.02f;
  std::vector<ReplayTrack> tracks;
  /// frameCount × tracks.size() poses, frame after frame.
  std::vector<ReplayPose> poses;
  /// The speed readout of each frame, km/h.
  std::vector<float> speeds;
  std::vector<ReplayEvent> events;

  std::size_t frameCount() const { return tracks.empty() ? 0 : poses.size() / tracks.size(); }
  const ReplayPose& pose(std::size_t frame, std::size_t track) const { return poses[frame * tracks.size() + track]; }
  float duration() const { return frameCount() > 1 ? float(frameCount() - 1) * stepSeconds : 0.0f; }
  /// The index of the named track, or -1.
  int trackIndex(std::string_view name) const;
  /// The pose of a track at a time since GO, between the two frames around it; clamped to the run.
  ReplayPose poseAt(std::size_t track, float seconds) const;
  float speedAt(float seconds) const;
};
