// Text layout with the system font: alignment, line breaks and UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/image/Texture.h"

using namespace eng;

namespace {
// Smallest corner over the glyph boxes. With no glyphs it stays at 1e9 on both axes, so a layout
// must hold at least one glyph for the result to mean anything.
Vec2 inkMin(const TextLayoutResult& r) {
  Vec2 m(1e9f);
  for (const auto& g : r.glyphs) m = glm::min(m, g.min);
  return m;
}
Vec2 inkMax(const TextLayoutResult& r) {
  Vec2 m(-1e9f);
  for (const auto& g : r.glyphs) m = glm::max(m, g.max);
  return m;
}
}  // namespace

TEST(TextLayout, AlignsInsideTheBox) {
  auto font = Font::defaultFont();
  if (!font) GTEST_SKIP() << "DejaVu fonts are not installed";
  const Vec2 box(300, 80);
  TextLayoutStyle s;
  s.pixelSize = 24;
  s.alignment = TextAlign::MiddleCenter;
  const auto centred = layoutText(*font, "Hello", s, box);
  ASSERT_EQ(centred.glyphs.size(), 5u);
  // The gap left of the ink must match the gap right of it: ink from 120 to 181 in the 300 wide
  // box would leave 120 and 119, which the tolerance of 3 accepts.
  EXPECT_NEAR(inkMin(centred).x, box.x - inkMax(centred).x, 3.0f);
  EXPECT_NEAR((inkMin(centred).y + inkMax(centred).y) * 0.5f, box.y * 0.5f, 5.0f);
  s.alignment = TextAlign::UpperLeft;
  const auto left = layoutText(*font, "Hello", s, box);
  EXPECT_LT(inkMin(left).x, 4);
  // Layout y grows downwards from the top of the box, so upper text has ink near 0 and lower text
  // has ink near 80.
  EXPECT_LT(inkMin(left).y, 10);
  s.alignment = TextAlign::LowerRight;
  const auto right = layoutText(*font, "Hello", s, box);
  EXPECT_GT(inkMax(right).x, box.x - 4);
  EXPECT_GT(inkMax(right).y, box.y - 12);
  // Glyphs land on whole pixels.
  for (const auto& g : centred.glyphs) EXPECT_EQ(g.min.x, std::round(g.min.x));
}

TEST(TextLayout, BreaksLinesAtNewlinesAndWhenWrapping) {
  auto font = Font::defaultFont();
  if (!font) GTEST_SKIP() << "DejaVu fonts are not installed";
  TextLayoutStyle s;
  s.pixelSize = 20;
  EXPECT_EQ(layoutText(*font, "one\ntwo\nthree", s, {400, 200}).lines, 3);
  // Without wrapping the text stays on one line even in a box too narrow for it; the same text and
  // box give three lines once wrap is set.
  EXPECT_EQ(layoutText(*font, "one two three", s, {60, 200}).lines, 1);
  s.wrap = true;
  const auto wrapped = layoutText(*font, "one two three", s, {60, 200});
  EXPECT_EQ(wrapped.lines, 3);
  EXPECT_EQ(layoutText(*font, "one two three", s, {400, 200}).lines, 1);
  EXPECT_TRUE(layoutText(*font, "", s, {400, 200}).glyphs.empty());
}

TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes) {
  EXPECT_EQ(decodeUtf8("a\xc3\xa9z"), U"a\u00e9z");
  EXPECT_EQ(decodeUtf8("\xe2\x82\xac"), U"\u20ac");
  // The literal is in two pieces because b is a hex digit and would otherwise be read as part of
  // the \xff escape.
  EXPECT_EQ(decodeUtf8("a\xff" "b"), U"a\uFFFDb");
  EXPECT_EQ(decodeUtf8("\xc3"), U"\uFFFD");
  // E2 announces two continuation bytes, but 28 is a plain parenthesis. E2 is replaced alone, the
  // parenthesis survives, and A1, now a continuation byte with no lead, is replaced too.
  EXPECT_EQ(decodeUtf8("\xe2\x28\xa1"), U"\uFFFD(\uFFFD");
}

// Atlas pages start short and grow as glyphs fill them; glyphs placed before keep pointing at their ink.
TEST(TextLayout, GlyphsKeepTheirInkWhenTheAtlasPageGrows) {
  auto font = Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  if (!font) GTEST_SKIP() << "DejaVu fonts are not installed";
  // Copies a glyph's pixels out of its page. The page has a fixed width but a growing height, so u
  // scales by kPageSize and v by the current height; v1 is the edge with the lower row number.
  // Adding 0.5 rounds to the nearest pixel.
  auto ink = [&](const Font::Glyph& g) {
    const Texture& t = *font->pages()[std::size_t(g.page)];
    const int x0 = int(g.u0 * Font::kPageSize + 0.5f), y0 = int(g.v1 * float(t.height()) + 0.5f);
    std::vector<std::uint8_t> cut;
    for (int y = y0; y < y0 + int(g.height); ++y)
      for (int x = x0; x < x0 + int(g.width); ++x) cut.push_back(t.pixels()[std::size_t(y) * Font::kPageSize + std::size_t(x)]);
    return cut;
  };
  const Font::Glyph small = font->glyph(U'g', 20);
  ASSERT_GE(small.page, 0);
  const std::vector<std::uint8_t> before = ink(small);
  const int firstHeight = font->pages()[0]->height();
  const unsigned generation = font->generation();
  for (char32_t c = U'A'; c <= U'Z'; ++c) font->glyph(c, 120);
  EXPECT_GT(font->pages()[0]->height(), firstHeight);
  EXPECT_NE(font->generation(), generation) << "cached layouts must be made again";
  // The glyph has to be fetched again because v is a fraction of the page height: row 64 is 0.25
  // of 256 rows but 0.125 of 512.
  const Font::Glyph moved = font->glyph(U'g', 20);
  EXPECT_EQ(moved.page, small.page);
  EXPECT_NE(moved.v0, small.v0);
  EXPECT_EQ(ink(moved), before);
  // Two blank cuts would also compare equal, so the glyph must have real ink.
  EXPECT_GT(std::count_if(before.begin(), before.end(), [](std::uint8_t v) { return v > 0; }), 20);
}
