// Where the shipped, read-only data folder is: an override, the source tree for a program run from its
// build tree, the install prefix beside the program, the configured prefix, then $XDG_DATA_DIRS.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct DataSearch {
  std::optional<std::filesystem::path> found;
  /// Every folder tried, in order, for the message when nothing is found.
  std::vector<std::filesystem::path> looked;
};

struct DataPlaces {
  std::filesystem::path executable;
  /// The value of the override variable, if set.
  std::optional<std::string> overrideDir;
  /// $XDG_DATA_DIRS as given; empty means the standard "/usr/local/share:/usr/share".
  std::string xdgDataDirs;
  /// Fixed at build time: the source tree's data and the build tree the program was built in.
  std::filesystem::path sourceData;
  std::filesystem::path buildTree;
  /// Fixed at build time: the data folder relative to the program's folder once installed
  /// ("../share/stuntdrive"), and the configured prefix's data folder.
  std::filesystem::path installedRelative;
  std::filesystem::path installedAbsolute;
};

/// The places of this build and this process's environment.
DataPlaces currentDataPlaces(const char* argv0);
/// Tries each candidate in order; a data folder is one that holds game.ini.
DataSearch findData(const DataPlaces& places);
/// "no game data found; looked in: ..." for the player.
std::string describeSearch(const DataSearch& search);
