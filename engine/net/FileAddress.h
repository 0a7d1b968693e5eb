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
  /// The path a plain path or a "file://" address names ("file:///a", "file:////a" and "file://localhost/a"
  /// all give /a; %-escapes are decoded; "?" and "#" end the path). Empty with a reason otherwise.
  static std::optional<std::filesystem::path> toPath(std::string_view address, std::string& error);
};

}  // namespace eng
