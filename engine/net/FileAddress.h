// Which kind an address is (web, local file, other) and the local path that a file address names.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class FileAddress {
 public:
  /// The scheme in lower case ("https", "file", "market"), or empty for a plain path.
  static std::string scheme(std::string_view address);
  /// True for an address holding a byte below 0x20 or 0x7f (newlines, tabs, NUL, escape ...): never a
  /// valid address, and a way to smuggle a second line or argument into whatever reads it.
  static bool hasControlCharacter(std::string_view address);
  /// The address with control characters written as \xNN, for log lines (a newline would start a
  /// forged line of its own).
  static std::string printable(std::string_view address);
  /// The path a plain path or a "file://" address names ("file:///a", "file:////a" and "file://localhost/a"
  /// all give /a; %-escapes are decoded; "?" and "#" end the path). Empty with a reason otherwise.
  static std::optional<std::filesystem::path> toPath(std::string_view address, std::string& error);
  /// The "file://" address of an absolute path, every byte but letters, digits, "-._~" and "/" %-escaped,
  /// so that toPath gives the same path back whatever "%", "#" or "?" it holds.
  static std::string fromPath(const std::filesystem::path& absolutePath);
};

}  // namespace eng
