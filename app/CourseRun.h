// One course played the way the program plays it: the program's set-up, the level chosen in the store
// and the car confirmed in the showroom by the scenario commands a test script uses, the program's
// demo driver at the wheel, and frames of the chosen length (or a jittering one).
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "progress/GameplayMode.h"

struct CourseRunResult {
  GameplayMode mode = GameplayMode::Ramps;
  int level = 0;
  std::string name;
  bool finished = false;
  /// Seconds of game time from the car's confirmation to the finish (or to the failure).
  float seconds = 0;
  /// Metres along the course reached, of its length.
  float progress = 0, length = 0;
  /// Where and why it failed, empty when finished.
  std::string failure;
  /// The piece the car was on when it failed, if on one.
  std::optional<std::size_t> failedPiece;
  /// Hits on Death-mode obstacles.
  int hits = 0;
  /// Simulated seconds per wall-clock second.
  double speedup = 0;
  /// The smallest share of the screen's height the car took during a slow-motion glide (1 without one).
  float lowestGlideShare = 1;
};

struct CourseRunSettings {
  std::filesystem::path dataFolder;
  /// Length of every frame, seconds; with `jitter` each frame is drawn from 1/144 to 1/30 instead.
  float frameTime = 0.02f;
  bool jitter = false;
  float timeout = 300;
  int vehicle = 0;
  /// The human-like driver on the keyboard instead of the autopilot.
  bool keys = false;
  /// The course fails when a glide frames the car smaller than this share of the screen height.
  float glideShare = 0.08f;
  /// A contact sheet (top view and chase frames) is written into this folder.
  std::optional<std::filesystem::path> sheetFolder;
  /// When set, the autopilot's run of each course is written there as a replay.
  std::filesystem::path replayFolder;
  /// A course file to play (a player's course) in the place of the shipped level's.
  std::optional<std::filesystem::path> courseFile;
  /// Where the run keeps its store and replays; empty keeps nothing.
  std::filesystem::path persistentFolder;
  /// Told the metres reached about once a second of game time.
  std::function<void(float progress, float length)> onProgress;
};

CourseRunResult runCourse(GameplayMode mode, int level, const CourseRunSettings& settings);
/// A course file played the same way, in the place of the first level of its theme's mode.
CourseRunResult runCourseFile(const std::filesystem::path& file, const CourseRunSettings& settings);
