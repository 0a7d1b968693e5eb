// A texture's pixels in memory, its size, format and sampling settings; the renderer uploads it on use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/image/ImageCodec.h"

namespace eng {

/// Alpha8 keeps one byte a pixel; every other format keeps RGBA bytes in memory. DXT1 names the format a
/// texture was asked for; it is stored uncompressed.
enum class TextureFormat { Alpha8, RGB24, RGBA32, DXT1 };
enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture {
 public:
  /// A texture of this size filled with transparent black.
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipmaps = false);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> create(int width, int height, TextureFormat format = TextureFormat::RGBA32,
                                         bool mipmaps = false) {
    return std::make_shared<Texture>(width, height, format, mipmaps);
  }
  /// Reads and decodes a PNG or JPEG file; nullptr (and a log line) when it cannot.
  static std::shared_ptr<Texture> fromFile(const std::filesystem::path& file, bool mipmaps = true,
                                           const ImageLimits& limits = kDefaultImageLimits);

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  bool mipmaps() const { return mipmaps_; }
  int bytesPerPixel() const { return format_ == TextureFormat::Alpha8 ? 1 : 4; }

  /// Replaces size, format and pixels with a decoded PNG or JPEG image. On failure the texture keeps
  /// everything it had, the reason is logged and false comes back. Images over limits are refused from
  /// their header (downloaded icons pass kIconImageLimits). Once uploaded, only the encoded bytes are
  /// kept; a read decodes them again, a write makes the pixels the texture's own.
  bool loadImage(std::span<const std::uint8_t> bytes, const ImageLimits& limits = kDefaultImageLimits);

  /// Pixels, bottom row first.
  std::span<const std::uint8_t> pixels() const {
    restorePixels();
    return pixels_;
  }
  /// Replaces the size and every pixel; data must hold width × height × bytesPerPixel bytes (asserted).
  void replace(int width, int height, std::vector<std::uint8_t> data);
  /// Writes every pixel; data must hold width × height × bytesPerPixel bytes (asserted).
  void setPixels(std::span<const std::uint8_t> data);
  Vec4 getPixel(int x, int y) const;
  void setPixel(int x, int y, const Vec4& color);
  void fill(const Vec4& color);
  /// PNG bytes of the texture (empty when encoding fails).
  std::vector<std::uint8_t> encodeToPng() const;

  FilterMode filterMode = FilterMode::Bilinear;
  WrapMode wrapMode = WrapMode::Clamp;
  std::string name;

  /// Unique for the process; lets the renderer keep GPU copies without owning the texture.
  std::uint64_t id() const { return id_; }
  /// Changes whenever the pixels or the size change.
  std::uint64_t revision() const { return revision_; }
  /// Tells the renderer to upload again after pixels were changed through mutablePixels().
  void markChanged() { ++revision_; }
  std::vector<std::uint8_t>& mutablePixels() {
    keepPixels();
    return pixels_;
  }

  /// For pixels made by code that nothing reads back: once the renderer holds them, the copy here is
  /// freed, and remake() paints the same pixels again when they are wanted later (another GL context,
  /// a read). Any write makes the texture an ordinary one again, which keeps its pixels.
  void freePixelsOnceUploaded(std::function<std::vector<std::uint8_t>()> remake);
  /// The renderer calls this once the pixels are on the GPU.
  void uploaded();
  /// False while the pixels live on the GPU alone.
  bool holdsPixels() const { return !freed_; }

 private:
  int width_;
  int height_;
  TextureFormat format_;
  bool mipmaps_;
  void restorePixels() const;
  /// Before a write: the pixels are back, and they are the texture's own from now on.
  void keepPixels();

  mutable std::vector<std::uint8_t> pixels_;
  std::function<std::vector<std::uint8_t>()> remake_;
  mutable bool freed_ = false;
  std::uint64_t id_;
  std::uint64_t revision_ = 1;
};

}  // namespace eng
