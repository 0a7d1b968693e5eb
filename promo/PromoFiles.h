// The ad layer's shipped files in the read-only data folder, named with the GameId prefix, and their reads.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace eng {
class Engine;
}

namespace BrindleAdSdk {

namespace PromoFiles {
inline constexpr const char* UserDetails = "UserDetails.xml";
inline constexpr const char* LoadText = "LoadText.txt";
inline constexpr const char* Disclaimer = "Disclaimer.png";
inline constexpr const char* UserSplash = "UserSplash.jpg";
inline constexpr const char* ConsentS1 = "ConsentS1.jpg";
inline constexpr const char* ConsentS2 = "ConsentS2.jpg";
inline constexpr const char* UserContent = "UserContent.txt";
/// Shipped texts are small; anything longer is refused rather than read.
inline constexpr std::size_t kMaxTextBytes = 256 * 1024;

/// The string stored under "GameId" ("" when never stored).
std::string gameId(eng::Engine& engine);
/// folder + "/" + GameId + name.
std::filesystem::path path(eng::Engine& engine, const char* name);
/// The same as a file:// address for the web request facility.
std::string address(eng::Engine& engine, const char* name);
/// Reads a whole small file; nothing (and the reason) when it is missing, unreadable or too long.
std::optional<std::string> readText(const std::filesystem::path& file, std::string* error = nullptr);
}  // namespace PromoFiles

}  // namespace BrindleAdSdk
