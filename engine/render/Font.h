// A font whose glyphs are rasterised on demand, per pixel size, into shared atlas pages: a font file read
// through FreeType, or the built-in bitmap font when no file can be read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/image/Rect.h"
#include "engine/image/Texture.h"
#include "engine/render/FontFace.h"


namespace eng {

class Font {
 public:
  struct Glyph {
    /// Atlas page index; -1 for glyphs with no pixels (space).
    int page = -1;
    /// From the pen position on the baseline to the bitmap's top-left corner (y grows downward).
    float xOffset = 0, yOffset = 0;
    float width = 0, height = 0;
    float advance = 0;
    /// Texture coordinates of the bitmap: u0,v0 the top-left corner, u1,v1 the bottom-right.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  };
  struct Metrics {
    float ascent = 0, descent = 0, lineGap = 0;
    float lineHeight() const { return ascent - descent + lineGap; }
  };

  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font();

  /// Loads a font file (TrueType, OpenType); nullptr (and a log line) when it cannot, also when the file
  /// is damaged.
  static std::shared_ptr<Font> load(const std::filesystem::path& file);
  /// As load, from bytes; nullptr with the reason in error.
  static std::shared_ptr<Font> fromBytes(std::vector<std::uint8_t> bytes, std::string name, std::string& error);
  /// The first of these files that loads; when none does, the built-in bitmap font. Each file passed
  /// over is logged. Never nullptr.
  static std::shared_ptr<Font> loadFirst(const std::vector<std::filesystem::path>& files);
  /// The built-in bitmap font.
  static std::shared_ptr<Font> builtin();
  /// DejaVu Sans (or its bold cut) from the system's fonts, loaded once; another installed font when it
  /// is missing or damaged, and the built-in bitmap font when no font file can be read. Never nullptr.
  static std::shared_ptr<Font> defaultFont(bool bold = false);
  /// The files defaultFont tries, in order.
  static std::vector<std::filesystem::path> systemFontFiles(bool bold);

  /// Sizes are em sizes in pixels.
  /// By value: a full atlas starts over, which drops earlier entries.
  Glyph glyph(char32_t codepoint, int pixelSize);
  float kerning(char32_t left, char32_t right, int pixelSize) const;
  Metrics metrics(int pixelSize) const;
  /// Atlas pages (one byte a pixel), bottom row first like every texture. A page starts
  /// kFirstPageHeight rows tall and doubles as its shelves fill, up to kPageSize.
  const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }
  const std::string& name() const { return name_; }
  bool isBuiltin() const { return builtin_; }
  /// Changes when glyphs move: a page grew, or a full atlas started over.
  unsigned generation() const { return generation_; }

  static constexpr int kPageSize = 1024;
  static constexpr int kFirstPageHeight = 128;
  static constexpr int kMaxPages = 8;

 private:
  explicit Font(std::unique_ptr<FontFace> face) : face_(std::move(face)) {}
  bool place(int w, int h, int& x, int& y, int& page);
  /// Makes a page at least this many rows tall, moving the glyphs already on it.
  void grow(int page, int rows);
  std::unique_ptr<FontFace> face_;
  std::string name_;
  bool builtin_ = false;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::vector<std::shared_ptr<Texture>> pages_;
  // Shelf packing: the current shelf's top, height and the next free x.
  int currentPage_ = 0, shelfY_ = 0, shelfHeight_ = 0, cursorX_ = 0;
  unsigned generation_ = 0;
};

}  // namespace eng
