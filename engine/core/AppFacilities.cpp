// Finding the player's data folder.
#include "engine/core/AppFacilities.h"

#include <cstdlib>

namespace eng {

// Joins the folder name to the first base the environment offers; a variable that is set but empty
// counts as unset, and the folder is not created here.
std::filesystem::path AppFacilities::defaultPersistentDataPath(std::string_view folderName) {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / folderName;
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / folderName;
  return std::filesystem::current_path() / ("." + std::string(folderName));
}

}  // namespace eng
