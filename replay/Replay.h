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
  /// Switched off when the run started (its switching later is in the events).
  bool hiddenAtGo = false;
  /// Its scale changes during the run (a swelling fireball): then scales holds it at every frame.
  bool scaled = false;
  std::vector<eng::Vec3> scales{};
};

/// How a moving or switching object of the course is shown again. What follows from a clock is
/// worked out again from it; only what cannot be is recorded step by step.
enum class ReplayWorldKind : std::uint8_t {
  Still = 0,    // stands still; only its switching on and off is recorded (pickups, flags)
  Timed = 1,    // a timed hazard: its resting pose, its motion and its own clock
  Turning = 2,  // a rotator, a fixed turn each drawn frame: its pose at GO and the drawn frames
  Looping = 3,  // keyframed motion of its own (spike strips): the motion's clock
  Posed = 4,    // anything else that moves (the rider's ragdoll): its world pose at every step from firstFrame
};
inline constexpr std::uint8_t kReplayWorldKinds = 5;

struct ReplayWorldTrack {
  /// The object's place in the course (replayWorldNames), or for a posed part its own name.
  std::string name;
  /// What its switching marks on the scrub bar ("pickup", "flag", "spikes"); "" marks nothing.
  std::string label;
  ReplayWorldKind kind = ReplayWorldKind::Still;
  bool hiddenAtGo = false;
  /// Timed: the resting world pose; Turning: the local pose at GO.
  ReplayPose rest;
  /// Timed: the motion (in the order of the game's hazard motions), its amplitude, period and phase.
  std::uint8_t move = 0;
  float amplitude = 0, period = 4, phase = 0;
  /// Turning: local Euler degrees each drawn frame.
  eng::Vec3 degreesPerFrame{0.0f};
  /// Timed and Looping: the object's own clock (seconds) at every frame.
  std::vector<float> clock;
  /// Posed: the world pose at every frame from firstFrame on, until the part left the scene (or the end).
  std::uint32_t firstFrame = 0;
  std::vector<ReplayPose> poses;
};

struct ReplayEvent {
  std::uint32_t frame = 0;
  std::string text;
  /// What switched: a vehicle track, then the world tracks after them (tracks.size() + i); -1 for none.
  int target = -1;
  bool shown = false;
};

struct Replay {
  ReplayHeader header;
  float stepSeconds = 0.02f;
  std::vector<ReplayTrack> tracks;
  /// frameCount × tracks.size() poses, frame after frame.
  std::vector<ReplayPose> poses;
  /// The speed readout of each frame, km/h.
  std::vector<float> speeds;
  /// In frame order.
  std::vector<ReplayEvent> events;
  std::vector<ReplayWorldTrack> world;
  /// Frames drawn since GO at every step (what the rotators turn by); empty in older files.
  std::vector<std::uint32_t> drawnFrames;

  std::size_t frameCount() const { return tracks.empty() ? 0 : poses.size() / tracks.size(); }
  const ReplayPose& pose(std::size_t frame, std::size_t track) const { return poses[frame * tracks.size() + track]; }
  float duration() const { return frameCount() > 1 ? float(frameCount() - 1) * stepSeconds : 0.0f; }
  /// The index of the named track, or -1.
  int trackIndex(std::string_view name) const;
  /// The pose of a track at a time since GO, between the two frames around it; clamped to the run.
  ReplayPose poseAt(std::size_t track, float seconds) const;
  float speedAt(float seconds) const;
  /// A scaled track's local scale at a time since GO (1 for a track that keeps its scale).
  eng::Vec3 scaleAt(std::size_t track, float seconds) const;
  /// The step a time since GO falls in.
  std::size_t frameAt(float seconds) const;
  /// Whether a vehicle track or world track (tracks.size() + i) shows at a frame.
  bool shownAt(std::size_t target, std::size_t frame) const;
  /// A world track's own clock, and the frames drawn since GO, at a time since GO.
  float clockAt(const ReplayWorldTrack& track, float seconds) const;
  float drawnFramesAt(float seconds) const;
  /// A posed world track's pose (its first one before it appears).
  ReplayPose worldPoseAt(const ReplayWorldTrack& track, float seconds) const;
  /// Whether a posed world track has appeared by a time.
  bool appeared(const ReplayWorldTrack& track, float seconds) const;
};
