// Text layout.
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Turns UTF-8 text into positioned glyph quads. The bytes are decoded to code points first, then
// split at newlines and, if wrapping is on, at spaces, each line being stored with its measured
// width. The layout step uses these widths and the font's metrics to find the top, the baselines
// and each line's starting pen position. Measuring and placing both add the same advances and
// kerning at the same clamped pixel size, so a change to one must be made in the other or
// alignment drifts.
std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = -1;
    char32_t cp = 0;
    if (c < 0x80) extra = 0, cp = c;
    else if ((c >> 5) == 6) extra = 1, cp = c & 0x1f;
    else if ((c >> 4) == 14) extra = 2, cp = c & 0x0f;
    else if ((c >> 3) == 30) extra = 3, cp = c & 0x07;
    // The whole sequence must fit in the input: a three-byte lead with one byte left fails here,
    // before the loop can read past the end.
    bool ok = extra >= 0 && i + std::size_t(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + std::size_t(k)]);
      ok = (cc >> 6) == 2;
      cp = (cp << 6) | (cc & 0x3f);
    }
    if (!ok || cp > 0x10ffff) {
      out.push_back(U'\uFFFD');
      // Only the lead byte is skipped on failure, so a valid character right after a broken
      // sequence is still decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += std::size_t(extra) + 1;
  }
  return out;
}

namespace {
struct Line {
  std::u32string text;
  float width = 0;
};

float measure(Font& font, std::u32string_view text, int px) {
  float w = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    w += font.glyph(text[i], px).advance;
    if (i + 1 < text.size()) w += font.kerning(text[i], text[i + 1], px);
  }
  return w;
}

void breakLines(Font& font, const std::u32string& text, const TextLayoutStyle& style, float boxWidth,
                std::vector<Line>& lines) {
  std::size_t start = 0;
  // The test is <= so that empty text after a final newline still gives a line: "a\n" yields "a"
  // and "". At least one line therefore always comes out, which the height calculation relies on.
  while (start <= text.size()) {
    std::size_t end = text.find(U'\n', start);
    if (end == std::u32string::npos) end = text.size();
    std::u32string paragraph = text.substr(start, end - start);
    if (!style.wrap || boxWidth <= 0) {
      lines.push_back({paragraph, measure(font, paragraph, style.pixelSize)});
    } else {
      // Greedy word wrap; a word longer than the box stays whole on its own line.
      std::u32string current;
      std::size_t p = 0;
      while (p <= paragraph.size()) {
        std::size_t space = paragraph.find(U' ', p);
        if (space == std::u32string::npos) space = paragraph.size();
        const std::u32string word = paragraph.substr(p, space - p);
        const std::u32string candidate = current.empty() ? word : current + U' ' + word;
        // An empty current line takes any word whatever its width, so an overlong word cannot
        // cause an empty line before it.
        if (!current.empty() && measure(font, candidate, style.pixelSize) > boxWidth) {
          lines.push_back({current, measure(font, current, style.pixelSize)});
          current = word;
        } else {
          current = candidate;
        }
        p = space + 1;
      }
      lines.push_back({current, measure(font, current, style.pixelSize)});
    }
    start = end + 1;
  }
}
}  // namespace

TextLayoutResult layoutText(Font& font, std::string_view utf8, const TextLayoutStyle& style, Vec2 box) {
  TextLayoutResult result;
  if (utf8.empty()) return result;
  // Glyphs are rasterised up to 512 pixels; measures and metrics must agree with them.
  TextLayoutStyle s = style;
  s.pixelSize = std::clamp(style.pixelSize, 1, 512);
  const int px = s.pixelSize;
  std::vector<Line> lines;
  breakLines(font, decodeUtf8(utf8), s, box.x, lines);
  const Font::Metrics m = font.metrics(px);
  const float lineStep = std::round(m.lineHeight() * style.lineSpacing);
  // Line steps count only between baselines: 3 lines with step 20, ascent 15 and descent -5 give 2
  // * 20 + 20 = 60.
  const float textHeight = float(lines.size() - 1) * lineStep + (m.ascent - m.descent);
  float top = 0;
  const int v = verticalPart(style.alignment), h = horizontalPart(style.alignment);
  if (v == 1) top = (box.y - textHeight) * 0.5f;
  if (v == 2) top = box.y - textHeight;
  result.lines = int(lines.size());
  result.size.y = textHeight;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    result.size.x = std::max(result.size.x, line.width);
    float pen = 0;
    if (h == 1) pen = (box.x - line.width) * 0.5f;
    if (h == 2) pen = box.x - line.width;
    pen = std::round(pen);
    const float baseline = std::round(top + m.ascent + float(li) * lineStep);
    for (std::size_t i = 0; i < line.text.size(); ++i) {
      const Font::Glyph g = font.glyph(line.text[i], px);
      if (g.page >= 0) {
        PlacedGlyph pg;
        pg.page = g.page;
        // Only the drawn position is rounded while the pen keeps its fraction, so errors do not
        // add up: advances of 7.4 draw at 0, 7, 15.
        pg.min = {std::round(pen) + g.xOffset, baseline + g.yOffset};
        pg.max = pg.min + Vec2(g.width, g.height);
        pg.u0 = g.u0;
        pg.v0 = g.v0;
        pg.u1 = g.u1;
        pg.v1 = g.v1;
        result.glyphs.push_back(pg);
      }
      pen += g.advance;
      if (i + 1 < line.text.size()) pen += font.kerning(line.text[i], line.text[i + 1], px);
    }
  }
  return result;
}

}  // namespace eng
