// Glyph rasterising with stb_truetype into shelf-packed atlas pages.
#include "engine/render/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/image/ImageCodec.h"

namespace eng {

Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::filesystem::path& file) {
  auto bytes = readFileBytes(file);
  if (!bytes) return nullptr;
  std::shared_ptr<Font> f(new Font());
  f->data_ = std::move(*bytes);
  f->info_ = std::make_unique<stbtt_fontinfo>();
  f->name_ = file.stem().string();
  const int offset = stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(f->info_.get(), f->data_.data(), offset)) {
    logError("Font::load(): " + file.string() + " is not a TrueType font");
    return nullptr;
  }
  return f;
}

std::shared_ptr<Font> Font::defaultFont(bool bold) {
  static std::shared_ptr<Font> fonts[2];
  static bool tried[2] = {false, false};
  const int i = bold ? 1 : 0;
  if (!tried[i]) {
    tried[i] = true;
    const std::filesystem::path dir = "/usr/share/fonts/truetype/dejavu";
    fonts[i] = load(dir / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"));
    if (!fonts[i]) logError("Font::defaultFont(): DejaVu fonts are missing (package fonts-dejavu-core); text is not drawn");
  }
  return fonts[i];
}

Font::Metrics Font::metrics(int pixelSize) const {
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(info_.get(), &ascent, &descent, &gap);
  const float s = stbtt_ScaleForMappingEmToPixels(info_.get(), float(pixelSize));
  return {float(ascent) * s, float(descent) * s, float(gap) * s};
}

float Font::kerning(char32_t left, char32_t right, int pixelSize) const {
  const float s = stbtt_ScaleForMappingEmToPixels(info_.get(), float(pixelSize));
  return float(stbtt_GetCodepointKernAdvance(info_.get(), int(left), int(right))) * s;
}

bool Font::place(int w, int h, int& x, int& y, int& page) {
  if (w > kPageSize || h > kPageSize) return false;
  auto newPage = [this] {
    pages_.push_back(Texture::create(kPageSize, kPageSize, TextureFormat::Alpha8));
    pages_.back()->name = name_ + " glyphs";
  };
  if (pages_.empty()) newPage();
  if (cursorX_ + w > kPageSize) {
    shelfY_ += shelfHeight_;
    shelfHeight_ = 0;
    cursorX_ = 0;
  }
  if (shelfY_ + h > kPageSize) {
    shelfY_ = shelfHeight_ = cursorX_ = 0;
    if (currentPage_ + 1 < kMaxPages) {
      ++currentPage_;
      if (currentPage_ >= int(pages_.size())) newPage();
    } else {
      // Every page is full: start over; glyphs are rasterised again as they are asked for.
      glyphs_.clear();
      for (auto& p : pages_) p->fill(Vec4(0));
      currentPage_ = 0;
      ++generation_;
    }
  }
  x = cursorX_;
  y = shelfY_;
  page = currentPage_;
  cursorX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

Font::Glyph Font::glyph(char32_t codepoint, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  const std::uint64_t key = (std::uint64_t(codepoint) << 16) | std::uint64_t(pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  int index = stbtt_FindGlyphIndex(info_.get(), int(codepoint));
  if (index == 0 && codepoint != U'?') index = stbtt_FindGlyphIndex(info_.get(), '?');
  const float scale = stbtt_ScaleForMappingEmToPixels(info_.get(), float(pixelSize));
  Glyph g;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(info_.get(), index, &advance, &bearing);
  g.advance = float(advance) * scale;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(info_.get(), index, scale, scale, &x0, &y0, &x1, &y1);
  const int w = x1 - x0, h = y1 - y0;
  int px = 0, py = 0, page = 0;
  // One pixel of clear space on each side keeps bilinear sampling from reaching a neighbour.
  if (w > 0 && h > 0 && place(w + 2, h + 2, px, py, page)) {
    std::vector<std::uint8_t> bitmap(std::size_t(w) * std::size_t(h));
    stbtt_MakeGlyphBitmap(info_.get(), bitmap.data(), w, h, w, scale, scale, index);
    Texture& t = *pages_[std::size_t(page)];
    std::vector<std::uint8_t>& dst = t.mutablePixels();
    // Atlas rows are stored bottom row first; the shelf's y counts from the top.
    for (int r = 0; r < h; ++r) {
      const int row = kPageSize - 1 - (py + 1 + r);
      std::copy_n(bitmap.data() + std::size_t(r) * std::size_t(w), w,
                  dst.data() + std::size_t(row) * kPageSize + std::size_t(px + 1));
    }
    t.markChanged();
    g.page = page;
    g.xOffset = float(x0);
    g.yOffset = float(y0);
    g.width = float(w);
    g.height = float(h);
    g.u0 = float(px + 1) / kPageSize;
    g.u1 = float(px + 1 + w) / kPageSize;
    g.v0 = float(kPageSize - (py + 1)) / kPageSize;
    g.v1 = float(kPageSize - (py + 1 + h)) / kPageSize;
  }
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace eng
