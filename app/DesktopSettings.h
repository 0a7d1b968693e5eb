// What a desktop player sets once and expects kept: full screen or a window, the 3D resolution and
// the master volume. Kept in settings.ini in the player's data folder, apart from the progress store,
// so that a damaged settings file never touches the progress and the other way round.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct DesktopSettings {
  bool fullscreen = false;
  /// The 3D scene's resolution as a fraction of the window's (0.25 to 1).
  float resolutionScale = 1;
  /// 0 to 1, over whatever the game sets the sound to.
  float masterVolume = 1;

  static constexpr const char* kFileName = "settings.ini";
  /// Reads the file; a missing file gives the defaults, a bad value the default for that value and a
  /// line in problems.
  static DesktopSettings load(const std::filesystem::path& file, std::vector<std::string>& problems);
  static DesktopSettings parse(std::string_view text, std::vector<std::string>& problems);
  std::string serialize() const;
  /// Replaces the file in one step (a temporary file renamed over it); false when that fails.
  bool save(const std::filesystem::path& file) const;
  bool operator==(const DesktopSettings&) const = default;
};
