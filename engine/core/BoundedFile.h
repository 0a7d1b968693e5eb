// The one way the game reads a whole file: regular files only (a FIFO or a device would hang or never
// end), never more than a cap chosen per kind of file, and a message naming the file when refused. On a
// packaged platform this is the seam where asset reads are redirected.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace eng {

/// Caps per kind of file; each is far above what the game itself ever writes.
namespace FileCaps {
inline constexpr std::size_t kSettings = 64 * 1024;        // settings.ini, game.ini, ads.ini
inline constexpr std::size_t kStore = 4 * 1024 * 1024;     // preferences.txt and its live copy
inline constexpr std::size_t kCourse = 1024 * 1024;        // one course file
inline constexpr std::size_t kScript = 1024 * 1024;        // a scenario script
inline constexpr std::size_t kDocument = 1024 * 1024;      // promo and configuration documents
inline constexpr std::size_t kAsset = 64 * 1024 * 1024;    // pictures, sounds, fonts
}  // namespace FileCaps

enum class FileReadFault {
  None,
  Missing,     // nothing by that name
  NotRegular,  // a folder, FIFO, socket or device
  TooLarge,    // over the cap given
  Unreadable,  // no permission, or a read error
};

struct FileReadResult {
  std::optional<std::string> bytes;
  FileReadFault fault = FileReadFault::None;
  /// Names the file and says what is wrong; empty on success.
  std::string message;

  explicit operator bool() const { return bytes.has_value(); }
};

/// Reads all of file if it is a regular file of at most maxBytes. Never blocks on a FIFO and never
/// allocates more than the cap, even if the file grows while it is read.
FileReadResult readBoundedFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace eng
