// Font loading with fallbacks, and shelf packing of rasterised glyphs into atlas pages.
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/BitmapFontFace.h"
#include "engine/render/FreeTypeFace.h"

namespace eng {

namespace {
// Installed fonts beyond the usual ones are only a last resort before the bitmap font; a few suffice.
constexpr std::size_t kMaxScannedFonts = 32;
}  // namespace

// Opens a font face from a file, from bytes or from the built-in bitmap, and turns characters into
// atlas glyphs the first time they are asked for. glyph() looks in its cache, rasterises on a
// miss, has place() reserve a spot and copies the pixels there. place() fills shelves from left to
// right and pages in turn, calling grow() when a page is too short. Growing or starting over makes
// texture coordinates handed out earlier stale, which generation_ signals to whoever kept them.
Font::~Font() = default;

std::shared_ptr<Font> Font::fromBytes(std::vector<std::uint8_t> bytes, std::string name, std::string& error) {
  auto face = FreeTypeFace::open(std::move(bytes), error);
  if (!face) return nullptr;
  // The constructor is private, so std::make_shared could not reach it.
  std::shared_ptr<Font> f(new Font(std::move(face)));
  f->name_ = std::move(name);
  return f;
}

std::shared_ptr<Font> Font::load(const std::filesystem::path& file) {
  std::string error;
  auto face = FreeTypeFace::openFile(file, error);
  if (!face) {
    logError("Font::load(): " + file.string() + " cannot be used: " + error);
    return nullptr;
  }
  std::shared_ptr<Font> f(new Font(std::move(face)));
  f->name_ = file.stem().string();
  return f;
}

std::shared_ptr<Font> Font::builtin() {
  std::shared_ptr<Font> f(new Font(std::make_unique<BitmapFontFace>()));
  f->name_ = "built-in bitmap font";
  f->builtin_ = true;
  return f;
}

std::shared_ptr<Font> Font::loadFirst(const std::vector<std::filesystem::path>& files) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as no file and
    // the next is tried.
    if (!std::filesystem::is_regular_file(files[i], ec)) continue;
    if (auto f = load(files[i])) {
      if (i > 0) logWarning("Font: using " + files[i].string() + " instead");
      return f;
    }
  }
  logError("Font: no font file could be read; text is drawn with the built-in bitmap font");
  return builtin();
}

std::vector<std::filesystem::path> Font::systemFontFiles(bool bold) {
  const std::filesystem::path dejavu = "/usr/share/fonts/truetype/dejavu";
  // The wanted weight comes first and the other weight second, so a missing bold still gives the
  // same family.
  std::vector<std::filesystem::path> files = {dejavu / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf"),
                                              dejavu / (bold ? "DejaVuSans.ttf" : "DejaVuSans-Bold.ttf")};
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  // A directory error ends the scan without throwing, and what was found so far is still used.
  for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/fonts", ec);
       !ec && it != std::filesystem::recursive_directory_iterator() && found.size() < kMaxScannedFonts; it.increment(ec)) {
    const auto ext = it->path().extension();
    if ((ext == ".ttf" || ext == ".otf") && std::find(files.begin(), files.end(), it->path()) == files.end())
      found.push_back(it->path());
  }
  // Directory order is unspecified; sorting gives the files found a fixed order.
  std::sort(found.begin(), found.end());
  files.insert(files.end(), found.begin(), found.end());
  return files;
}

std::shared_ptr<Font> Font::defaultFont(bool bold) {
  // One shared font per weight, kept until the program ends, so its users also share one atlas.
  static std::shared_ptr<Font> fonts[2];
  const int i = bold ? 1 : 0;
  if (!fonts[i]) fonts[i] = loadFirst(systemFontFiles(bold));
  return fonts[i];
}

Font::Metrics Font::metrics(int pixelSize) const {
  const FaceMetrics m = face_->metrics(std::clamp(pixelSize, 1, 512));
  return {m.ascent, m.descent, m.lineGap};
}

float Font::kerning(char32_t left, char32_t right, int pixelSize) const {
  return face_->kerning(left, right, std::clamp(pixelSize, 1, 512));
}

// Reserves a w by h spot and returns its top-left corner, with y counted from the page's top. It
// may grow a page or clear the whole glyph cache, so references into glyphs_ must not be held
// across a call.
bool Font::place(int w, int h, int& x, int& y, int& page) {
  if (w > kPageSize || h > kPageSize) return false;
  auto newPage = [this] {
    pages_.push_back(Texture::create(kPageSize, kFirstPageHeight, TextureFormat::Alpha8));
    pages_.back()->name = name_ + " glyphs";
  };
  if (pages_.empty()) newPage();
  // Closes the shelf when the glyph would cross the right edge: at x = 1010 a width of 20 would
  // reach 1030, past 1024. The next shelf starts below the tallest glyph of this one.
  if (cursorX_ + w > kPageSize) {
    shelfY_ += shelfHeight_;
    shelfHeight_ = 0;
    cursorX_ = 0;
  }
  if (shelfY_ + h > kPageSize) {
    shelfY_ = shelfHeight_ = cursorX_ = 0;
    if (currentPage_ + 1 < kMaxPages) {
      ++currentPage_;
      // After a restart the later pages already exist and are used again instead of being added.
      if (currentPage_ >= int(pages_.size())) newPage();
    } else {
      // Every page is full: start over; glyphs are rasterised again as they are asked for.
      glyphs_.clear();
      for (auto& p : pages_) p->fill(Vec4(0));
      currentPage_ = 0;
      ++generation_;
    }
  }
  if (shelfY_ + h > pages_[std::size_t(currentPage_)]->height()) grow(currentPage_, shelfY_ + h);
  x = cursorX_;
  y = shelfY_;
  page = currentPage_;
  cursorX_ += w;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

void Font::grow(int page, int rows) {
  Texture& t = *pages_[std::size_t(page)];
  const int oldHeight = t.height();
  int height = oldHeight;
  while (height < rows) height *= 2;
  height = std::min(height, kPageSize);
  // Shelves fill from the top and rows are stored bottom first, so the new rows go in front.
  std::vector<std::uint8_t> pixels(std::size_t(height - oldHeight) * kPageSize, 0);
  // This views the texture's own pixels, so they are copied out before replace() takes the new
  // buffer.
  const std::span<const std::uint8_t> old = t.pixels();
  pixels.insert(pixels.end(), old.begin(), old.end());
  t.replace(kPageSize, height, std::move(pixels));
  // Heights are powers of two, so the moved coordinates stay exact.
  const float scale = float(oldHeight) / float(height);
  for (auto& [key, g] : glyphs_) {
    if (g.page != page) continue;
    // A glyph keeps its distance from the top in pixels, which is now a smaller fraction: growing
    // from 128 to 256 rows turns 0.75 into 0.875, 32 rows down in both.
    g.v0 = 1.0f - (1.0f - g.v0) * scale;
    g.v1 = 1.0f - (1.0f - g.v1) * scale;
  }
  ++generation_;
}

Font::Glyph Font::glyph(char32_t codepoint, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  // The clamped size is at most 512 and fits in the low 16 bits, so no two pairs of character and
  // size share a key.
  const std::uint64_t key = (std::uint64_t(codepoint) << 16) | std::uint64_t(pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  RasterGlyph r;
  // A character the font lacks (or cannot draw) shows as '?'; if even that fails, as a blank.
  bool drawn = face_->hasGlyph(codepoint) && face_->render(codepoint, pixelSize, r);
  if (!drawn && codepoint != U'?') drawn = face_->render(U'?', pixelSize, r);
  Glyph g;
  // The blank is cached too, so a character that cannot be drawn is not tried again on each call
  // until the atlas starts over.
  if (!drawn) {
    g.advance = float(pixelSize) * 0.5f;
    return glyphs_.emplace(key, g).first->second;
  }
  // Set before placing, so a space, or a glyph too large for a page, still moves the pen while its
  // page stays -1.
  g.advance = r.advance;
  const int w = r.width, h = r.height;
  int px = 0, py = 0, page = 0;
  // One pixel of clear space on each side keeps bilinear sampling from reaching a neighbour.
  if (w > 0 && h > 0 && place(w + 2, h + 2, px, py, page)) {
    Texture& t = *pages_[std::size_t(page)];
    // Read after place(), which may just have made the page taller.
    const int pageHeight = t.height();
    std::vector<std::uint8_t>& dst = t.mutablePixels();
    // Atlas rows are stored bottom row first; the shelf's y counts from the top.
    for (int row = 0; row < h; ++row) {
      // With 128 rows and py = 0, the first bitmap row goes to row 126, leaving row 127 as the
      // clear border.
      const int atlasRow = pageHeight - 1 - (py + 1 + row);
      std::copy_n(r.pixels.data() + std::size_t(row) * std::size_t(w), w,
                  dst.data() + std::size_t(atlasRow) * kPageSize + std::size_t(px + 1));
    }
    t.markChanged();
    g.page = page;
    g.xOffset = float(r.left);
    g.yOffset = float(r.top);
    g.width = float(w);
    g.height = float(h);
    // The coordinates enclose the bitmap alone, without its clear border.
    g.u0 = float(px + 1) / kPageSize;
    g.u1 = float(px + 1 + w) / kPageSize;
    g.v0 = float(pageHeight - (py + 1)) / float(pageHeight);
    g.v1 = float(pageHeight - (py + 1 + h)) / float(pageHeight);
  }
  // Stored only now, because place() may have emptied the cache. A '?' shown for a lacking
  // character is kept under that character's own key.
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace eng
