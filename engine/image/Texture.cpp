// Texture pixels and image loading.
#include "engine/image/Texture.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/image/ColorByte.h"
#include "engine/image/ImageCodec.h"

namespace eng {

namespace {
// Keeps a texture's pixels in main memory and gives that copy up once it can be made again. The
// pixels are either held in pixels_, or freed by uploaded() while remake_ can produce them. Reads
// go through restorePixels(), which refills pixels_ and leaves remake_ set. Writes go through
// keepPixels(), which also drops remake_, so that a later remake cannot bring back the old pixels,
// and then raise revision_.
std::atomic<std::uint64_t> nextTextureId{1};

}  // namespace

// The size is raised to at least 1 × 1, also where assert is compiled out, so getPixel() has a
// pixel to clamp to. A 3 × 2 texture takes 6 bytes as Alpha8 and 24 in the other formats.
Texture::Texture(int width, int height, TextureFormat format, bool mipmaps)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format), mipmaps_(mipmaps), id_(nextTextureId++) {
  assert(width > 0 && height > 0 && "Texture(): the size must be positive");
  pixels_.assign(std::size_t(width_) * std::size_t(height_) * std::size_t(bytesPerPixel()), 0);
}

std::shared_ptr<Texture> Texture::fromFile(const std::filesystem::path& file, bool mipmaps, const ImageLimits& limits) {
  auto bytes = readFileBytes(file);
  if (!bytes) return nullptr;
  auto texture = create(1, 1, TextureFormat::RGBA32, mipmaps);
  // Set before loadImage(), which puts the name in its error line.
  texture->name = file.filename().string();
  if (!texture->loadImage(*bytes, limits)) {
    logError("Texture::fromFile(): " + file.string() + " is not a readable image");
    return nullptr;
  }
  return texture;
}

void Texture::freePixelsOnceUploaded(std::function<std::vector<std::uint8_t>()> remake) { remake_ = std::move(remake); }

void Texture::uploaded() {
  if (!remake_ || freed_) return;
  // The swap gives the memory back; clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(pixels_);
  freed_ = true;
}

void Texture::restorePixels() const {
  if (!freed_) return;
  pixels_ = remake_();
  const std::size_t expected = std::size_t(width_) * std::size_t(height_) * std::size_t(bytesPerPixel());
  // Readers index by width_ and height_, so any other size is replaced, including the empty result
  // of a failed decode.
  if (pixels_.size() != expected) {
    logError("Texture: " + name + " could not be painted again at its size; it shows transparent");
    pixels_.assign(expected, 0);
  }
  freed_ = false;
}

void Texture::keepPixels() {
  restorePixels();
  remake_ = nullptr;
}

void Texture::replace(int width, int height, std::vector<std::uint8_t> data) {
  keepPixels();
  const std::size_t expected = std::size_t(std::max(width, 1)) * std::size_t(std::max(height, 1)) * std::size_t(bytesPerPixel());
  assert(width > 0 && height > 0 && data.size() == expected && "Texture::replace(): wrong size or number of bytes");
  if (width <= 0 || height <= 0 || data.size() != expected) return;
  width_ = width;
  height_ = height;
  pixels_ = std::move(data);
  ++revision_;
}

bool Texture::loadImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
  std::string error;
  auto image = decodeImage(bytes, limits, &error);
  if (!image) {
    logError("Texture::loadImage(): cannot decode " + std::to_string(bytes.size()) + " bytes" +
             (name.empty() ? std::string() : " for " + name) + ": " + error);
    return false;
  }
  // Called only after a successful decode, so a failure changes nothing. It must precede the new
  // size and format, because restorePixels() checks the old pixels against the old values, and the
  // new remake, because it clears remake_.
  keepPixels();
  width_ = image->width;
  height_ = image->height;
  format_ = image->hasAlpha ? TextureFormat::RGBA32 : TextureFormat::RGB24;
  pixels_ = std::move(image->rgba);
  ++revision_;
  // The file is a few KB where its pixels are 256 KB or more: once uploaded, only the file is kept, and
  // it is decoded again if the pixels are read.
  freePixelsOnceUploaded([encoded = std::vector<std::uint8_t>(bytes.begin(), bytes.end()), limits] {
    // Works on its own copy of the encoded bytes, as the caller's may be gone by then.
    auto again = decodeImage(encoded, limits, nullptr);
    return again ? std::move(again->rgba) : std::vector<std::uint8_t>();
  });
  return true;
}

void Texture::setPixels(std::span<const std::uint8_t> data) {
  keepPixels();
  assert(data.size() == pixels_.size() && "Texture::setPixels(): wrong number of bytes");
  if (data.size() != pixels_.size()) return;
  std::copy(data.begin(), data.end(), pixels_.begin());
  ++revision_;
}

Vec4 Texture::getPixel(int x, int y) const {
  restorePixels();
  // Coordinates outside read the nearest edge pixel: on a 4 × 4 RGBA32 texture (-3, 9) becomes (0,
  // 3), at byte (3 * 4 + 0) * 4 = 48.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::size_t i = (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * std::size_t(bytesPerPixel());
  if (format_ == TextureFormat::Alpha8) return {1, 1, 1, pixels_[i] / 255.0f};
  return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void Texture::setPixel(int x, int y, const Vec4& c) {
  // A write outside is dropped rather than clamped, and before keepPixels(), so remake_ stays in
  // place.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  keepPixels();
  const std::size_t i = (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * std::size_t(bytesPerPixel());
  if (format_ == TextureFormat::Alpha8) {
    pixels_[i] = colorByte(c.a);
  } else {
    pixels_[i] = colorByte(c.r);
    pixels_[i + 1] = colorByte(c.g);
    pixels_[i + 2] = colorByte(c.b);
    pixels_[i + 3] = colorByte(c.a);
  }
  ++revision_;
}

void Texture::fill(const Vec4& c) {
  keepPixels();
  if (format_ == TextureFormat::Alpha8) {
    std::fill(pixels_.begin(), pixels_.end(), colorByte(c.a));
  } else {
    const std::uint8_t px[4] = {colorByte(c.r), colorByte(c.g), colorByte(c.b), colorByte(c.a)};
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, pixels_.begin() + std::ptrdiff_t(i));
  }
  ++revision_;
}

std::vector<std::uint8_t> Texture::encodeToPng() const {
  restorePixels();
  if (format_ != TextureFormat::Alpha8) return encodePng(width_, height_, pixels_);
  // Alpha8 is widened to white, as getPixel() reports it: a byte of 128 becomes 255, 255, 255,
  // 128.
  std::vector<std::uint8_t> rgba(pixels_.size() * 4);
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    rgba[i * 4] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
    rgba[i * 4 + 3] = pixels_[i];
  }
  return encodePng(width_, height_, rgba);
}

}  // namespace eng
