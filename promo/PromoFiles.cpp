/*
 * Builds paths and file addresses of shipped files from the stored game id, and reads texts up to
 * a size limit.
 */
#include "promo/PromoFiles.h"

#include "engine/core/BoundedFile.h"
#include "engine/core/Engine.h"
#include "engine/net/FileAddress.h"

namespace BrindleAdSdk::PromoFiles {

std::string gameId(eng::Engine& engine) { return engine.store().getString("GameId"); }

std::filesystem::path path(eng::Engine& engine, const char* name) {
  // The id only prefixes a file name: one that could leave the folder is not used.
  std::string id = gameId(engine);
  // The id "12" gives 12LoadText.txt, while "../12" is emptied and gives LoadText.txt.
  if (id.find_first_of("/\\") != std::string::npos || id.find("..") != std::string::npos) id.clear();
  return engine.app().dataPath() / (id + name);
}

std::string address(eng::Engine& engine, const char* name) {
  // Made absolute first, since a file address needs the full path even when dataPath is relative.
  return eng::FileAddress::fromPath(std::filesystem::absolute(path(engine, name)));
}

std::optional<std::string> readText(const std::filesystem::path& file, std::string* error) {
  eng::FileReadResult read = eng::readBoundedFile(file, kMaxTextBytes);
  if (!read && error) *error = read.message;
  return std::move(read.bytes);
}

}  // namespace BrindleAdSdk::PromoFiles
