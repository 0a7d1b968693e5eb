// PNG and JPEG bytes to pixels and pixels to PNG bytes, with the checks that untrusted files need.
#pragma once

#include <cstddef>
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

/// No image is ever decoded beyond this side, whatever a caller accepts.
inline constexpr int kMaxImageSide = 8192;

/// The largest image a caller accepts. The size is read from the header and checked before any pixel is
/// decoded, so a small file that claims a huge image costs nothing.
struct ImageLimits {
  int maxWidth = 4096;
  int maxHeight = 4096;
  /// Width × height; bounds the memory (4 bytes a pixel) and the decoding time.
  std::size_t maxPixels = std::size_t(4096) * 2048;
};
/// What textures loaded from the game's files accept.
inline constexpr ImageLimits kDefaultImageLimits{};
/// Downloaded icons: small pictures, so a hostile server cannot make one cost much.
inline constexpr ImageLimits kIconImageLimits{512, 512, std::size_t(512) * 512};

/// Decodes PNG or JPEG bytes; other formats, damaged data and images over the limits give nullopt and
/// the reason in error.
std::optional<DecodedImage> decodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                        std::string* error = nullptr);
inline std::optional<DecodedImage> decodeImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr) {
  return decodeImage(bytes, kDefaultImageLimits, error);
}
/// PNG bytes of an RGBA image stored bottom row first; empty when encoding fails.
std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> rgba);
/// Writes a PNG file (through a temporary file, so a failed write leaves no half file); logs and returns
/// false on failure.
bool writePng(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba);
/// The whole file; nullopt (and a log line) when it cannot be read.
std::optional<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& file);

}  // namespace eng
