// Finding the program's folders.
#include "engine/core/AppFacilities.h"

#include <cstdlib>

namespace eng {

std::filesystem::path AppFacilities::defaultPersistentDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "stuntdrive";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "stuntdrive";
  return std::filesystem::current_path() / ".stuntdrive";
}

std::filesystem::path AppFacilities::findDataPath(const std::filesystem::path& executable) {
  std::error_code ec;
  if (const char* env = std::getenv("STUNTDRIVE_DATA"); env && *env) return env;
  std::filesystem::path dir = std::filesystem::weakly_canonical(executable, ec).parent_path();
  for (int up = 0; up < 4 && !dir.empty(); ++up) {
    if (std::filesystem::is_directory(dir / "data" / "stuntdrive", ec)) return dir / "data" / "stuntdrive";
    if (std::filesystem::exists(dir / "data" / "game.ini", ec)) return dir / "data";
    if (std::filesystem::exists(dir / "share" / "stuntdrive", ec)) return dir / "share" / "stuntdrive";
    dir = dir.parent_path();
  }
  return std::filesystem::current_path() / "data";
}

}  // namespace eng
