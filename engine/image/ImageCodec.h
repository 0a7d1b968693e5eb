// PNG and JPEG bytes to pixels and pixels to PNG bytes, with the checks that untrusted files need.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

struct DecodedImage {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;
  /// RGBA, 4 bytes a pixel, bottom row first (texture order).
  std::vector<std::uint8_t> rgba;
};

/// Larger images are refused before any pixel memory is taken.
inline constexpr int kMaxImageSide = 8192;

/// Decodes PNG or JPEG bytes; other formats and damaged data give nullopt and the reason in error.
std::optional<DecodedImage> decodeImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
/// PNG bytes of an RGBA image stored bottom row first; empty when encoding fails.
std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> rgba);
/// Writes a PNG file (through a temporary file, so a failed write leaves no half file); logs and returns
/// false on failure.
bool writePng(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba);
/// The whole file; nullopt (and a log line) when it cannot be read.
std::optional<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& file);

}  // namespace eng
