/*
 * Builds the paths of the shipped files and reads small texts from them, reporting failure by
 * return value and an optional reason.
 */
#include "promo/PromoFiles.h"

#include <fstream>

#include "engine/core/Engine.h"

namespace BrindleAdSdk::PromoFiles {

std::string gameId(eng::Engine& engine) { return engine.store().getString("GameId"); }

std::filesystem::path path(eng::Engine& engine, const char* name) {
  // The id only prefixes a file name: one that could leave the folder is not used.
  std::string id = gameId(engine);
  // An id with a separator or ".." is dropped whole: "a/b" with LoadText.txt gives plain
  // "LoadText.txt" in the data folder.
  if (id.find_first_of("/\\") != std::string::npos || id.find("..") != std::string::npos) id.clear();
  return engine.app().dataPath() / (id + name);
}

std::string address(eng::Engine& engine, const char* name) {
  return "file://" + std::filesystem::absolute(path(engine, name)).string();
}

std::optional<std::string> readText(const std::filesystem::path& file, std::string* error) {
  std::error_code ec;
  // The size is checked before the buffer is allocated, and the error code form does not throw on
  // a missing file.
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) {
    if (error) *error = "cannot read " + file.string();
    return std::nullopt;
  }
  if (size > kMaxTextBytes) {
    if (error) *error = file.string() + " is too long (" + std::to_string(size) + " bytes)";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text(size, '\0');
  // A file that has become shorter since it was measured fails here; an empty file gives "", not a
  // failure.
  if (!in.read(text.data(), std::streamsize(size))) {
    if (error) *error = "cannot read " + file.string();
    return std::nullopt;
  }
  return text;
}

}  // namespace BrindleAdSdk::PromoFiles
