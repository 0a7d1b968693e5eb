// Image decoding and encoding through stb_image and stb_image_write.
#include "engine/image/ImageCodec.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace eng {

namespace {
bool isPng(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}
bool isJpeg(std::span<const std::uint8_t> b) { return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff; }

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* p = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}
}  // namespace

std::optional<DecodedImage> decodeImage(std::span<const std::uint8_t> bytes, std::string* error) {
  if (bytes.empty()) {
    setError(error, "no bytes");
    return std::nullopt;
  }
  if (!isPng(bytes) && !isJpeg(bytes)) {
    setError(error, "not a PNG or JPEG image");
    return std::nullopt;
  }
  if (bytes.size() > std::size_t(0x7fffffff)) {
    setError(error, "image data too large");
    return std::nullopt;
  }
  const int length = int(bytes.size());
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels)) {
    setError(error, std::string("damaged image header (") + stbi_failure_reason() + ")");
    return std::nullopt;
  }
  // The header is read before the pixels, so a forged size cannot make the decoder take gigabytes.
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
    setError(error, "image size " + std::to_string(w) + "x" + std::to_string(h) + " out of range");
    return std::nullopt;
  }
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4);
  if (!pixels) {
    setError(error, std::string("damaged image data (") + stbi_failure_reason() + ")");
    return std::nullopt;
  }
  DecodedImage image;
  image.width = w;
  image.height = h;
  image.hasAlpha = channels == 2 || channels == 4;
  image.rgba.resize(std::size_t(w) * std::size_t(h) * 4);
  const std::size_t row = std::size_t(w) * 4;
  // Files store the top row first; textures keep the bottom row first.
  for (int y = 0; y < h; ++y)
    std::memcpy(image.rgba.data() + std::size_t(h - 1 - y) * row, pixels + std::size_t(y) * row, row);
  stbi_image_free(pixels);
  return image;
}

std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> rgba) {
  std::vector<std::uint8_t> out;
  if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) return out;
  const int stride = width * 4;
  // Start at the top row and walk backwards through memory: bottom-up storage, top-down file.
  const std::uint8_t* top = rgba.data() + std::size_t(height - 1) * std::size_t(stride);
  if (!stbi_write_png_to_func(appendBytes, &out, width, height, 4, top, -stride)) out.clear();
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
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out.good()) {
      logError("writePng(): cannot write " + temp.string());
      out.close();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    logError("writePng(): cannot move " + temp.string() + " to " + file.string() + ": " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    logError("readFileBytes(): cannot open " + file.string());
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    logError("readFileBytes(): cannot read " + file.string());
    return std::nullopt;
  }
  return bytes;
}

}  // namespace eng
