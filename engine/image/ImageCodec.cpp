// Image decoding (libpng, libjpeg-turbo) and PNG encoding, and whole-file reads.
#include "engine/image/ImageCodec.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/image/ImageDecoders.h"

namespace eng {

namespace {
// Decoding picks the format from the leading bytes, not from a file name, and hands the data to
// the matching decoder. Writing goes the other way: pixels are encoded in memory first, then saved
// under a temporary name and renamed into place. Failures come back as an empty result or false;
// decodeImage passes the reason to its caller, while the file functions log it.
bool isPng(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}
bool isJpeg(std::span<const std::uint8_t> b) { return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff; }

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}
}  // namespace

// Takes long long so that an unsigned 32-bit size from a header can't turn negative on the way in.
// The caller's side limits are cut to kMaxImageSide, so raising them beyond 8192 has no effect.
std::string detail::checkImageSize(long long width, long long height, const ImageLimits& limits) {
  const long long maxW = std::min(limits.maxWidth, kMaxImageSide), maxH = std::min(limits.maxHeight, kMaxImageSide);
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (width <= 0 || height <= 0) return "image size " + size + " is empty";
  if (width > maxW || height > maxH)
    return "image size " + size + " is larger than the " + std::to_string(maxW) + "x" + std::to_string(maxH) + " accepted here";
  // Both sides are at most 8192 by now, so the product can't overflow. This limit is separate from
  // the sides: with the defaults, 4096x4096 passes the side checks but its 16777216 pixels exceed
  // the 8388608 allowed.
  if (std::size_t(width) * std::size_t(height) > limits.maxPixels)
    return "image size " + size + " has more than the " + std::to_string(limits.maxPixels) + " pixels accepted here";
  return {};
}

std::optional<DecodedImage> decodeImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits, std::string* error) {
  if (bytes.empty()) {
    setError(error, "no bytes");
    return std::nullopt;
  }
  DecodedImage image;
  std::string why;
  bool ok = false;
  if (isPng(bytes)) {
    ok = detail::decodePng(bytes, limits, image, why);
  } else if (isJpeg(bytes)) {
    ok = detail::decodeJpeg(bytes, limits, image, why);
  } else {
    why = "not a PNG or JPEG image";
  }
  if (!ok) {
    // Whatever the decoder left in image is discarded, so callers never see a partly decoded
    // picture.
    setError(error, std::move(why));
    return std::nullopt;
  }
  return image;
}

std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> rgba) {
  std::vector<std::uint8_t> out;
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
      rgba.size() < std::size_t(width) * std::size_t(height) * 4)
    return out;
  // A failed encode may leave some bytes behind; clearing them keeps empty as the sign of failure
  // that writePng tests.
  if (!detail::encodePngRgba(width, height, rgba, out)) out.clear();
  return out;
}

bool writePng(const std::filesystem::path& file, int width, int height, std::span<const std::uint8_t> rgba) {
  const std::vector<std::uint8_t> bytes = encodePng(width, height, rgba);
  if (bytes.empty()) {
    logError("writePng(): cannot encode a " + std::to_string(width) + "x" + std::to_string(height) + " image for " +
             file.string());
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  // Appends to the whole name, so icon.png becomes icon.png.part in the same directory and the
  // rename needn't cross file systems.
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // Also catches a file that could not be opened, including when creating the directories above
    // failed.
    if (!out.good()) {
      logError("writePng(): cannot write " + temp.string());
      // Closed before removal because Windows refuses to delete a file that is still open.
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  // The stream was closed at the end of the block above, and the rename replaces a file already at
  // the target.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    logError("writePng(): cannot move " + temp.string() + " to " + file.string() + ": " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& file) {
  const FileReadResult read = readBoundedFile(file, FileCaps::kAsset);
  if (!read) {
    logError("readFileBytes(): " + read.message);
    return std::nullopt;
  }
  // Sized exactly, so a font or image held for the whole run has no growth room beside it.
  return std::vector<std::uint8_t>(read.bytes->begin(), read.bytes->end());
}

}  // namespace eng
