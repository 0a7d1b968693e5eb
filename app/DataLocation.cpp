// Finding the shipped data. A program in its build tree uses the source tree's data even when a copy
// of the game is installed, so a developer never runs against stale files; an installed program uses
// the data installed with it, found relative to itself so that a moved prefix still works, and never
// the source tree it happened to be built from.
#include "app/DataLocation.h"

#include <cstdlib>

#include "app/BuildPaths.h"
#include "app/Identity.h"

namespace fs = std::filesystem;

namespace {
bool isInside(const fs::path& file, const fs::path& dir) {
  if (dir.empty()) return false;
  auto f = file.begin();
  for (auto d = dir.begin(); d != dir.end(); ++d, ++f) {
    if (d->empty()) continue;  // a trailing separator
    if (f == file.end() || *f != *d) return false;
  }
  return true;
}

fs::path executablePath(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  return fs::weakly_canonical(argv0 ? argv0 : "", ec);
}
}  // namespace

DataPlaces currentDataPlaces(const char* argv0) {
  DataPlaces p;
  p.executable = executablePath(argv0);
  if (const char* env = std::getenv(identity::kDataEnv); env && *env) p.overrideDir = env;
  if (const char* xdg = std::getenv("XDG_DATA_DIRS"); xdg) p.xdgDataDirs = xdg;
  p.sourceData = buildpaths::kSourceData;
  p.buildTree = buildpaths::kBuildTree;
  p.installedRelative = buildpaths::kInstalledRelative;
  p.installedAbsolute = buildpaths::kInstalledAbsolute;
  return p;
}

DataSearch findData(const DataPlaces& places) {
  DataSearch search;
  auto attempt = [&](const fs::path& dir) {
    if (dir.empty() || search.found) return;
    fs::path clean = dir.lexically_normal();
    search.looked.push_back(clean);
    std::error_code ec;
    if (fs::is_regular_file(clean / "game.ini", ec)) search.found = clean;
  };
  // An explicit override is the player's word: nothing else is tried.
  if (places.overrideDir) {
    attempt(*places.overrideDir);
    return search;
  }
  const fs::path programDir = places.executable.parent_path();
  if (isInside(places.executable, places.buildTree)) attempt(places.sourceData);
  if (!places.installedRelative.empty()) attempt(programDir / places.installedRelative);
  attempt(places.installedAbsolute);
  std::string dirs = places.xdgDataDirs.empty() ? "/usr/local/share:/usr/share" : places.xdgDataDirs;
  for (std::size_t start = 0; start <= dirs.size();) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    fs::path dir = dirs.substr(start, end - start);
    if (dir.is_absolute()) attempt(dir / identity::kAppName);  // relative entries are ignored, as the XDG rules say
    start = end + 1;
  }
  return search;
}

std::string describeSearch(const DataSearch& search) {
  std::string text = "no game data found (a folder holding game.ini); looked in:";
  for (const auto& dir : search.looked) text += "\n  " + dir.string();
  text += std::string("\nSet ") + identity::kDataEnv + " to the folder that holds the game's data.";
  return text;
}
