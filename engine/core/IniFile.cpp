// Settings file reading.
#include "engine/core/IniFile.h"

#include <fstream>
#include <sstream>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
// Turns settings text into a flat map of strings and looks values up in it. load() passes the
// bytes of a size-capped file to parse(), which trims each line and stores its pair under the
// section last seen; both get() overloads search the finished map.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}
}  // namespace

IniFile IniFile::parse(std::string_view text) {
  IniFile ini;
  std::string section;
  std::istringstream in{std::string(text)};
  std::string raw;
  while (std::getline(in, raw)) {
    std::string_view line = trim(raw);
    // A comment must start its line: a '#' or ';' after a value stays part of that value.
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      section = std::string(trim(line.substr(1, line.size() - 2)));
      continue;
    }
    // The first '=' splits, so "a = b=c" gives key "a" and value "b=c".
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string key = std::string(trim(line.substr(0, eq)));
    // A repeated key keeps its last value. Under [audio], "volume = 5" becomes "audio.volume"
    // holding "5".
    ini.values_[section.empty() ? key : section + "." + key] = std::string(trim(line.substr(eq + 1)));
  }
  return ini;
}

IniFile IniFile::load(const std::filesystem::path& file) {
  const FileReadResult read = readBoundedFile(file, FileCaps::kSettings);
  if (!read) {
    logError("IniFile: " + read.message);
    return {};
  }
  return parse(*read.bytes);
}

std::optional<std::string> IniFile::get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::string IniFile::get(std::string_view key, std::string_view fallback) const {
  auto v = get(key);
  return v ? *v : std::string(fallback);
}

}  // namespace eng
