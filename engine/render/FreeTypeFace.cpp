// Glyph outlines rendered unhinted, so that shapes and advances scale exactly with the pixel size.
#include "engine/render/FreeTypeFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstring>

namespace eng {

// Opens a scalable font from memory or from a path and turns single characters into 8-bit coverage
// bitmaps with placement, advance and kerning. Both open functions start their own FreeType
// library, load the face and hand it to usable(), which selects the Unicode map and draws a few
// test characters before the face is given out. The other methods rely on that map and on a
// non-zero units_per_EM. render() changes the face's current size and glyph slot, so calls on one
// face must not overlap.
struct FreeTypeFace::Handles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face goes first, because closing the library also discards its faces and would leave this
  // pointer dangling.
  ~Handles() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {
// Glyphs every label needs; a font that cannot draw them is treated as damaged.
constexpr char32_t kProbe[] = {U'A', U'a', U'0', U'?', U'g'};
// Larger glyphs would not fit an atlas page anyway; a forged outline cannot ask for more.
constexpr int kMaxGlyphSide = 1024;
}  // namespace

// Defined here because unique_ptr needs the complete Handles type to delete it; the header only
// declares that type.
FreeTypeFace::~FreeTypeFace() = default;

std::unique_ptr<FreeTypeFace> FreeTypeFace::open(std::vector<std::uint8_t> bytes, std::string& error) {
  std::unique_ptr<FreeTypeFace> f(new FreeTypeFace());
  f->ft_ = std::make_unique<Handles>();
  f->bytes_ = std::move(bytes);
  if (FT_Init_FreeType(&f->ft_->library) != 0) {
    error = "FreeType could not start";
    return nullptr;
  }
  // The empty test comes first, so FreeType is never asked to parse a zero-length buffer.
  if (f->bytes_.empty() ||
      FT_New_Memory_Face(f->ft_->library, f->bytes_.data(), FT_Long(f->bytes_.size()), 0, &f->ft_->face) != 0) {
    error = "not a font file, or a damaged one";
    return nullptr;
  }
  return f->usable(error) ? std::move(f) : nullptr;
}

std::unique_ptr<FreeTypeFace> FreeTypeFace::openFile(const std::filesystem::path& file, std::string& error) {
  std::unique_ptr<FreeTypeFace> f(new FreeTypeFace());
  f->ft_ = std::make_unique<Handles>();
  if (FT_Init_FreeType(&f->ft_->library) != 0) {
    error = "FreeType could not start";
    return nullptr;
  }
  std::error_code ec;
  // The error_code overload makes a failed lookup return false instead of throwing.
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "not a readable file";
    return nullptr;
  }
  if (FT_New_Face(f->ft_->library, file.c_str(), 0, &f->ft_->face) != 0) {
    error = "not a font file, or a damaged one";
    return nullptr;
  }
  return f->usable(error) ? std::move(f) : nullptr;
}

// Runs once per open. The units_per_EM test also protects the divisions in metrics() and
// kerning().
bool FreeTypeFace::usable(std::string& error) {
  FT_Face face = ft_->face;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    error = "not a scalable font";
    return false;
  }
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
    error = "the font has no Unicode character map";
    return false;
  }
  // The test draws leave currentSize_ at 16, so a later render() at another size sets the size
  // again.
  RasterGlyph probe;
  for (char32_t c : kProbe) {
    if (!hasGlyph(c) || !render(c, 16, probe)) {
      error = "the font cannot draw everyday characters (a damaged file)";
      return false;
    }
  }
  return true;
}

// Scales font units to pixels, with descent negative below the baseline. With 1000 units per em at
// 20 pixels, 800, -200 and a line height of 1100 become 16, -4 and 22, leaving a gap of 22 - 16 -
// 4 = 2.
FaceMetrics FreeTypeFace::metrics(int pixelSize) const {
  const FT_Face face = ft_->face;
  const float s = float(pixelSize) / float(face->units_per_EM);
  const float ascent = float(face->ascender) * s, descent = float(face->descender) * s;
  return {ascent, descent, std::max(0.0f, float(face->height) * s - ascent + descent)};
}

bool FreeTypeFace::hasGlyph(char32_t codepoint) const { return FT_Get_Char_Index(ft_->face, FT_ULong(codepoint)) != 0; }

// Writes to out only after the last check, so a false return leaves it untouched. A blank such as
// a space succeeds with an empty bitmap and its advance.
bool FreeTypeFace::render(char32_t codepoint, int pixelSize, RasterGlyph& out) {
  const FT_Face face = ft_->face;
  const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(codepoint));
  if (index == 0) return false;
  if (currentSize_ != pixelSize) {
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) != 0) return false;
    currentSize_ = pixelSize;
  }
  // Outlines only (embedded bitmaps come in other pixel modes), unhinted like the shapes' design.
  if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  // The box is in 1/64 pixel, so 65600 means 1025 pixels and is refused. Testing before rendering
  // avoids allocating a huge bitmap.
  if ((box.xMax - box.xMin) / 64 > kMaxGlyphSide || (box.yMax - box.yMin) / 64 > kMaxGlyphSide) return false;
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.width > 0 && bitmap.rows > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
  out.left = slot->bitmap_left;
  // FreeType counts bitmap_top upwards from the baseline and out.top counts downwards: 12 becomes
  // -12.
  out.top = -slot->bitmap_top;
  out.width = int(bitmap.width);
  out.height = int(bitmap.rows);
  // This advance is 16.16 fixed point: 655360 gives 10 pixels.
  out.advance = float(slot->linearHoriAdvance) / 65536.0f;
  out.pixels.assign(std::size_t(out.width) * std::size_t(out.height), 0);
  for (int r = 0; r < out.height; ++r) {
    const int pitch = bitmap.pitch;
    // Rows may be padded, so they are copied one by one into a tight buffer. A negative pitch
    // means the top row lies last in memory: with 3 rows and a pitch of -8, row 0 is read at
    // offset 16.
    const unsigned char* src = pitch >= 0 ? bitmap.buffer + std::ptrdiff_t(r) * pitch
                                          : bitmap.buffer + std::ptrdiff_t(out.height - 1 - r) * -pitch;
    std::memcpy(out.pixels.data() + std::size_t(r) * std::size_t(out.width), src, std::size_t(out.width));
  }
  return true;
}

// Unscaled kerning comes in font units and does not depend on the size render() last set: -50 at
// 20 pixels and 1000 units per em gives -1. Fonts without a kerning table and failed lookups give
// 0.
float FreeTypeFace::kerning(char32_t left, char32_t right, int pixelSize) const {
  const FT_Face face = ft_->face;
  if (!FT_HAS_KERNING(face)) return 0;
  FT_Vector v{0, 0};
  if (FT_Get_Kerning(face, FT_Get_Char_Index(face, FT_ULong(left)), FT_Get_Char_Index(face, FT_ULong(right)),
                     FT_KERNING_UNSCALED, &v) != 0)
    return 0;
  return float(v.x) * float(pixelSize) / float(face->units_per_EM);
}

}  // namespace eng
