// Command-line options of the stuntdrive program.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct Options {
  bool headless = false;
  bool help = false;
  /// The autopilot drives the car confirmed in the showroom along the level's course.
  bool autopilot = false;
  /// With --autopilot=keys: the driver plays through the keyboard as a person does, not the autopilot.
  bool autopilotKeys = false;
  std::optional<float> fixedDt;
  std::optional<std::filesystem::path> dataDir;
  std::optional<unsigned long long> seed;
  std::optional<std::string> scene;
  /// Set when --scene was given a build index (checked to fit an int) rather than a name.
  std::optional<int> sceneIndex;
  std::optional<std::filesystem::path> script;
  std::optional<std::filesystem::path> screenshot;
  /// Frame statistics are written here (CSV, one line a frame, a summary at the end).
  std::optional<std::filesystem::path> stats;
  /// A replay file to open in the viewer (on its course in the gameplay scene).
  std::optional<std::filesystem::path> replay;
  /// --edit [FILE]: start in the course editor, on a new course or on the file.
  bool edit = false;
  std::optional<std::filesystem::path> editFile;
  /// A course file to copy into the player's courses once the loader accepts it; the program then ends.
  std::optional<std::filesystem::path> importCourse;
  /// Internal (the editor's proof runs the program with it): plays this course file headless with the
  /// chosen driver and vehicle, one line of progress at a time on standard output, then ends.
  std::optional<std::filesystem::path> proveCourse;
  bool proveWithKeys = false;
  int proveVehicle = 0;
  float screenshotAt = 0;
  /// Length of a headless run without a script.
  float runSeconds = 8;
  std::string platform = "desktop";
};

/// Parses argv; returns an error message naming the bad option when it fails.
std::optional<std::string> parseOptions(const std::vector<std::string>& args, Options& out);
const char* usageText();
