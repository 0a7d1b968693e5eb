// One course driven by the autopilot in the real gameplay scene, headless at a fixed step.
#pragma once

#include <filesystem>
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
  /// Hits on Death-mode obstacles.
  int hits = 0;
  /// Simulated seconds per wall-clock second.
  double speedup = 0;
};

struct CourseRunSettings {
  std::filesystem::path dataFolder;
  float step = 0.02f;
  float timeout = 300;
  int vehicle = 0;
  /// Turn the spinning tubes here, a degree a frame, when the scene's own rotators are not there.
  bool spinTubes = false;
  /// When set, the autopilot's run of each course is written there as a replay.
  std::filesystem::path replayFolder;
};

CourseRunResult runCourse(GameplayMode mode, int level, const CourseRunSettings& settings);
