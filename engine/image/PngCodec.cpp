// PNG through libpng's simplified interface, which keeps its error handling (setjmp) inside libpng.
#include <png.h>

#include <cstring>

#include "engine/image/ImageDecoders.h"

namespace eng::detail {

// Converts between PNG bytes and RGBA pixels in memory. decodePng() reads the header, checks its
// size and only then allocates the pixels and decodes into them. encodePngRgba() runs libpng
// twice, first to learn the size and then to write. Both use a negative row stride, because the
// pixels are kept bottom row first.
bool decodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits, DecodedImage& out, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = std::string("damaged PNG header (") + image.message + ")";
    png_image_free(&image);
    return false;
  }
  error = checkImageSize(image.width, image.height, limits);
  if (!error.empty()) {
    png_image_free(&image);
    return false;
  }
  out.width = int(image.width);
  out.height = int(image.height);
  // Must be read before the format is replaced below, since RGBA has the alpha flag whatever the
  // file held.
  out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGBA;
  const std::size_t stride = std::size_t(out.width) * 4;
  out.rgba.assign(stride * std::size_t(out.height), 0);
  // A negative stride makes libpng fill the buffer from its last row up: bottom row first.
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), -png_int_32(stride), nullptr)) {
    error = std::string("damaged PNG data (") + image.message + ")";
    png_image_free(&image);
    // Drops the size and any rows already decoded, so the caller never sees a partial image.
    out = {};
    return false;
  }
  return true;
}

bool encodePngRgba(int width, int height, std::span<const std::uint8_t> rgba, std::vector<std::uint8_t>& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGBA;
  // The multiplication is done in int; encodePng() limits the width to 8192, so the stride is at
  // most 32768 bytes.
  const png_int_32 stride = -png_int_32(width * 4);
  png_alloc_size_t size = 0;
  // With a null buffer libpng writes nothing and only stores the needed byte count in size.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), stride, nullptr)) return false;
  out.resize(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), stride, nullptr)) return false;
  out.resize(size);
  return true;
}

}  // namespace eng::detail
