// Promoted-app icons cached in the persistent data folder as <package id>.png. A package id comes from a
// downloaded address, so only plain ids name a file: anything that could reach outside the folder is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/image/ImageCodec.h"
#include "engine/net/WebModule.h"

namespace BrindleAdSdk {

class IconCache {
 public:
  /// Longest id taken (store package ids are far shorter).
  static constexpr std::size_t kMaxIdLength = 150;
  /// An icon is a small picture; a larger file or download is not kept.
  static constexpr std::size_t kMaxIconBytes = 2 * 1024 * 1024;
  /// Icons larger than this on either side are not kept (the engine's limits for downloaded icons).
  static constexpr int kMaxIconSide = eng::kIconImageLimits.maxWidth;
  /// What an icon download may cost.
  static eng::RequestLimits downloadLimits();

  /// shipped, if given, holds icons that come with the game (the house adverts' set): used when the cache
  /// has none, so our own apps show offline and are never downloaded.
  explicit IconCache(std::filesystem::path folder, std::filesystem::path shipped = {})
      : folder_(std::move(folder)), shipped_(std::move(shipped)) {}

  /// The cache file of an id, or nothing (and the reason) when the id is not a plain package id.
  std::optional<std::filesystem::path> fileFor(const std::string& packageId, std::string* why = nullptr) const;
  bool has(const std::string& packageId) const;
  /// In the cache or shipped with the game.
  bool available(const std::string& packageId) const;
  /// The cached bytes (else the shipped ones), if the id is plain and the file is there and not too large.
  std::optional<std::vector<std::uint8_t>> read(const std::string& packageId) const;
  /// Keeps the bytes when they decode as an icon; false (logged) otherwise. Written through a temporary
  /// file so a half-written icon is never left.
  bool store(const std::string& packageId, std::span<const std::uint8_t> bytes) const;

  /// True when the bytes decode as a picture of acceptable size.
  static bool decodes(std::span<const std::uint8_t> bytes, std::string* why = nullptr);

 private:
  static std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& file);
  std::filesystem::path folder_;
  std::filesystem::path shipped_;
};

}  // namespace BrindleAdSdk
