// Settings files: "key = value" lines under optional [section] headers, '#' or ';' starting a comment.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace eng {

class IniFile {
 public:
  /// Reads a file; a missing or unreadable file gives an empty result and a log line.
  static IniFile load(const std::filesystem::path& file);
  static IniFile parse(std::string_view text);

  /// The value of "section.key" (or "key" outside any section).
  std::optional<std::string> get(std::string_view key) const;
  std::string get(std::string_view key, std::string_view fallback) const;
  const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace eng
