// Damaged font files: refused with a log line, the next installed font or the built-in bitmap font used.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/image/ImageCodec.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
// Checks that font loading copes with files it cannot use and that text can still be drawn
// afterwards. Font::load returns nothing for such a file, Font::loadFirst moves down its list and
// ends at the built-in font, and inkOf() shows whether a glyph really left pixels in its atlas
// page. The parts that need this system font are left out where it is not installed.
const fs::path kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

fs::path fixture(const char* name) {
  // Without the variable the path is relative, so the tests must then be run from the source root.
  const char* root = std::getenv("SD_SOURCE_DIR");
  return fs::path(root ? root : ".") / "tests/engine/render/fixtures" / name;
}

// How much ink a glyph left in its atlas page.
int inkOf(Font& font, const Font::Glyph& g) {
  // A glyph without a picture, such as a space, has page -1, which must not be used as an index.
  if (g.page < 0) return 0;
  const Texture& t = *font.pages()[std::size_t(g.page)];
  int ink = 0;
  // u is scaled by the fixed page width but v by the texture's own height. The rows are read
  // upwards in memory from v1, so v1 marks the glyph's first stored row.
  const int x0 = int(g.u0 * Font::kPageSize), y0 = int(g.v1 * float(t.height()));
  for (int y = y0; y < y0 + int(g.height); ++y)
    for (int x = x0; x < x0 + int(g.width); ++x) ink += t.pixels()[std::size_t(y) * Font::kPageSize + std::size_t(x)] > 0;
  return ink;
}

struct FontFallback : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    // Quietens the console only; the tests look for their messages in the log's history.
    Log::instance().setConsoleLevel(LogLevel::Error);
    // The process id keeps test runs going on at the same time out of each other's folders.
    dir = fs::temp_directory_path() / ("sd-font-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};
}  // namespace

TEST_F(FontFallback, DamagedFontFilesAreRefusedWithALogLine) {
  std::vector<fs::path> damaged = {fixture("damaged-font.ttf")};
  // The system font cut short, as a failed copy or download leaves it: the old reader read past the end.
  if (fs::exists(kDejaVu)) {
    const auto whole = *readFileBytes(kDejaVu);
    // Four bytes hold no more than the format tag; the longer cuts keep the table directory but
    // lose data it points to.
    for (std::size_t size : {std::size_t(4), std::size_t(5000), std::size_t(20000), whole.size() / 2}) {
      const fs::path cut = dir / ("cut-" + std::to_string(size) + ".ttf");
      // The temporary stream closes at the end of this statement, so the file is complete before
      // it is loaded.
      std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(whole.data()), std::streamsize(size));
      damaged.push_back(cut);
    }
  }
  for (const fs::path& file : damaged) {
    // Taken before each load, so a message about an earlier file cannot satisfy the check.
    std::size_t mark = Log::instance().history().size();
    auto font = Font::load(file);
    if (font) {
      // A file cut late may keep every table it needs; then it has to draw.
      EXPECT_GT(inkOf(*font, font->glyph(U'A', 24)), 10) << file;
    } else {
      EXPECT_TRUE(Log::instance().findSince(mark, "cannot be used")) << file;
    }
  }
  // The loop accepts a font that loads and draws; this file has to be refused outright.
  EXPECT_FALSE(Font::load(fixture("damaged-font.ttf")));
  EXPECT_FALSE(Font::load(dir / "missing.ttf"));
}

TEST_F(FontFallback, TheNextFontThenTheBuiltInBitmapFontIsUsed) {
  if (fs::exists(kDejaVu)) {
    std::size_t mark = Log::instance().history().size();
    auto font = Font::loadFirst({fixture("damaged-font.ttf"), kDejaVu});
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->isBuiltin());
    EXPECT_EQ(font->name(), "DejaVuSans");
    EXPECT_TRUE(Log::instance().findSince(mark, "using " + kDejaVu.string() + " instead"));
  }
  std::size_t mark = Log::instance().history().size();
  // Three different failures in a row: a damaged file, a missing one and a folder. The result is
  // still a font, not null.
  auto font = Font::loadFirst({fixture("damaged-font.ttf"), dir / "missing.ttf", dir});
  ASSERT_TRUE(font);
  EXPECT_TRUE(font->isBuiltin());
  EXPECT_TRUE(Log::instance().findSince(mark, "built-in bitmap font"));
}

TEST_F(FontFallback, TheBuiltInFontDrawsEveryCharacterAtAnySize) {
  auto font = Font::builtin();
  for (int px : {1, 8, 14, 40, 512}) {
    const auto a = font->glyph(U'A', px);
    EXPECT_GT(a.advance, 0) << px;
    // Below 8 pixels only a positive advance is required, since a glyph that small may leave no
    // ink.
    if (px >= 8) {
      EXPECT_GT(inkOf(*font, a), 0) << px;
    }
    // Lower case shows as capitals; characters it lacks as '?'.
    EXPECT_EQ(inkOf(*font, font->glyph(U'a', px)), inkOf(*font, a)) << px;
    EXPECT_EQ(inkOf(*font, font->glyph(U'\u20ac', px)), inkOf(*font, font->glyph(U'?', px))) << px;
    EXPECT_EQ(font->glyph(U' ', px).page, -1) << px;
  }
  const Font::Metrics m = font->metrics(20);
  EXPECT_GT(m.ascent, 0);
  EXPECT_LT(m.descent, 0);
  TextLayoutStyle style;
  style.pixelSize = 20;
  const auto laid = layoutText(*font, "CASH 500", style, {300, 40});
  // Eight characters give seven glyphs, as the space adds none. A width above 80 means more than
  // 10 pixels a character on average.
  EXPECT_EQ(laid.glyphs.size(), 7u);
  EXPECT_GT(laid.size.x, 80);
}
