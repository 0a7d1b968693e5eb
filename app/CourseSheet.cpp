/*
 * Turns a run into a single picture. addFrame shrinks a captured screen and keeps it with its
 * distance along the course; write then paints a map, scaled to the course's extent, and the kept
 * frames below it onto a fresh Canvas and encodes that as PNG. A frame's number is its place in
 * the list plus one, on the map as well as in the grid, so a yellow disc leads to its picture.
 * Frames therefore belong in the order they were taken. Writing leaves the kept frames as they
 * are.
 */
#include "app/CourseSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/image/ImageCodec.h"
#include "engine/render/BitmapFontFace.h"
#include "engine/render/WindowPlatform.h"
#include "level/CourseFile.h"
#include "level/CoursePath.h"

namespace {

// With the present sizes the sheet is 1280 by 1080 pixels: a 720 high map over two rows of four
// thumbnails. A change to kFrames must be matched in the 4 and 2 here and in the grid of write.
constexpr int kWidth = 4 * CourseSheet::kThumbWidth;
constexpr int kMapHeight = 720;
constexpr int kHeight = kMapHeight + 2 * CourseSheet::kThumbHeight;

struct Canvas {
  std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(std::size_t(kWidth) * kHeight * 4, 0);
  void put(int x, int y, std::uint32_t rgb, float cover = 1) {
    // Clipping happens here alone, so discs, lines and labels may run over the edge.
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    std::uint8_t* p = &rgba[(std::size_t(y) * kWidth + std::size_t(x)) * 4];
    const std::uint8_t c[3] = {std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb)};
    // Mixes towards the new colour by cover: from 100 to 200 at 0.5 gives 150. Glyph edges rely on
    // this.
    for (int i = 0; i < 3; ++i) p[i] = std::uint8_t(float(p[i]) + (float(c[i]) - float(p[i])) * cover);
    p[3] = 255;
  }
  void disc(float cx, float cy, float r, std::uint32_t rgb) {
    for (int y = int(cy - r); y <= int(cy + r); ++y)
      for (int x = int(cx - r); x <= int(cx + r); ++x)
        if ((float(x) - cx) * (float(x) - cx) + (float(y) - cy) * (float(y) - cy) <= r * r) put(x, y, rgb);
  }
  void line(float x0, float y0, float x1, float y1, float r, std::uint32_t rgb) {
    // About one disc per pixel of length leaves no gaps. The minimum of 1 keeps the division below
    // from being by zero when both ends coincide.
    const int steps = std::max(1, int(std::hypot(x1 - x0, y1 - y0)));
    for (int i = 0; i <= steps; ++i) {
      const float t = float(i) / float(steps);
      disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r, rgb);
    }
  }
  // y is the baseline of the text, x its left edge.
  void text(int x, int y, const std::string& s, std::uint32_t rgb, int size = 14) {
    eng::BitmapFontFace font;
    float pen = float(x);
    for (char ch : s) {
      eng::RasterGlyph g;
      // The cast through unsigned char keeps a byte above 127 from becoming a negative number and
      // so a wrong code point.
      if (font.render(char32_t(static_cast<unsigned char>(ch)), size, g))
        for (int gy = 0; gy < g.height; ++gy)
          for (int gx = 0; gx < g.width; ++gx)
            if (const std::uint8_t a = g.pixels[std::size_t(gy * g.width + gx)])
              put(int(pen) + g.left + gx, y - g.top + gy, rgb, float(a) / 255.0f);
      // A glyph that gives no advance still moves the pen, by 8.4 pixels at size 14, so the next
      // one does not land on top of it.
      pen += g.advance > 0 ? g.advance : float(size) * 0.6f;
    }
  }
};

// Colours are packed as 0xRRGGBB, the form put takes apart. Surfaces not listed are drawn grey.
std::uint32_t surfaceColour(Surface s) {
  switch (s) {
    case Surface::Kicker: return 0xffa020;
    case Surface::Gap: return 0x505050;
    case Surface::Landing: return 0x40c040;
    case Surface::Beam: return 0xc0c0ff;
    case Surface::HalfPipe: return 0x20c0c0;
    case Surface::Tube: return 0x8060ff;
    case Surface::Loop: return 0xff40a0;
    case Surface::Finish: return 0xffffff;
    default: return 0xa0a0a0;
  }
}

}  // namespace

void CourseSheet::addFrame(const eng::CapturedImage& screen, float along) {
  // A refused capture leaves frames() unchanged, so runCourse tries again for the same picture on
  // its next frame.
  if (screen.width <= 0 || screen.height <= 0 || screen.rgba.size() < std::size_t(screen.width) * std::size_t(screen.height) * 4) return;
  Thumb t;
  t.along = along;
  t.rgba.resize(std::size_t(kThumbWidth) * kThumbHeight * 4);
  // A box filter over the pixels each thumbnail pixel covers; the capture's rows run bottom first.
  for (int y = 0; y < kThumbHeight; ++y)
    for (int x = 0; x < kThumbWidth; ++x) {
      // A 1280 wide screen gives four source columns per thumbnail pixel, so x = 1 covers columns
      // 4 to 7. On a screen smaller than the thumbnail the max keeps one column, so n is never 0.
      const int x0 = x * screen.width / kThumbWidth, x1 = std::max(x0 + 1, (x + 1) * screen.width / kThumbWidth);
      const int y0 = y * screen.height / kThumbHeight, y1 = std::max(y0 + 1, (y + 1) * screen.height / kThumbHeight);
      unsigned sum[3] = {0, 0, 0}, n = 0;
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
          const std::uint8_t* p = &screen.rgba[(std::size_t(screen.height - 1 - sy) * std::size_t(screen.width) + std::size_t(sx)) * 4];
          for (int i = 0; i < 3; ++i) sum[i] += p[i];
          ++n;
        }
      std::uint8_t* out = &t.rgba[(std::size_t(y) * kThumbWidth + std::size_t(x)) * 4];
      for (int i = 0; i < 3; ++i) out[i] = std::uint8_t(sum[i] / n);
      out[3] = 255;
    }
  thumbs_.push_back(std::move(t));
}

bool CourseSheet::write(const std::filesystem::path& file, const std::string& title, const CourseDef& course,
                        const CoursePath& path) const {
  Canvas c;
  for (int y = 0; y < kMapHeight; ++y)
    for (int x = 0; x < kWidth; ++x) c.put(x, y, 0x18202c);
  // The course from above, north up, scaled to fit with a margin for the names.
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (const PathSample& s : path.samples) {
    minX = std::min(minX, s.position.x);
    maxX = std::max(maxX, s.position.x);
    minZ = std::min(minZ, s.position.z);
    maxZ = std::max(maxZ, s.position.z);
  }
  const float margin = 60;
  // The smaller scale wins so that both directions fit. A course of 580 by 300 m allows 1160 / 580
  // = 2 and 570 / 300 = 1.9, so 1.9 is used. Extents under 1 m count as 1, which keeps a dead
  // straight course from dividing by zero.
  const float scale = std::min((float(kWidth) - 2 * margin) / std::max(1.0f, maxX - minX),
                               (float(kMapHeight) - 2 * margin - 30) / std::max(1.0f, maxZ - minZ));
  const float offX = (float(kWidth) - (maxX - minX) * scale) * 0.5f, offY = (float(kMapHeight) + 30 - (maxZ - minZ) * scale) * 0.5f;
  auto mapX = [&](const eng::Vec3& p) { return offX + (p.x - minX) * scale; };
  // Image rows grow downwards while z grows to the north, hence the subtraction.
  auto mapY = [&](const eng::Vec3& p) { return float(kMapHeight) - (offY + (p.z - minZ) * scale); };
  for (std::size_t i = 1; i < path.samples.size(); ++i) {
    const PathSample& a = path.samples[i - 1];
    const PathSample& b = path.samples[i];
    // The track is drawn at its true width, but at least 3 pixels wide so that a narrow beam stays
    // visible. Each stretch takes the width and colour of its first sample.
    c.line(mapX(a.position), mapY(a.position), mapX(b.position), mapY(b.position), std::max(1.5f, a.width * scale * 0.5f),
           surfaceColour(a.surface));
  }
  // The number drawn is the piece's index counted from 0, the same one the run's failure texts
  // give.
  for (std::size_t k = 0; k < course.pieces.size() && k < path.pieceStart.size(); ++k) {
    const PathSample& s = path.samples[std::min(path.pieceStart[k], path.samples.size() - 1)];
    c.disc(mapX(s.position), mapY(s.position), 3, 0xffffff);
    c.text(int(mapX(s.position)) + 6, int(mapY(s.position)) - 4, std::to_string(k) + " " + pieceKindName(course.pieces[k].kind), 0xffffff, 12);
  }
  // Where each frame below was taken.
  for (std::size_t i = 0; i < thumbs_.size(); ++i) {
    const eng::Vec3 p = pointAt(path, thumbs_[i].along, false);
    c.disc(mapX(p), mapY(p), 9, 0xffd000);
    c.text(int(mapX(p)) - 4, int(mapY(p)) + 5, std::to_string(i + 1), 0x000000, 12);
  }
  char length[64];
  std::snprintf(length, sizeof length, "  %.0f m", double(path.length));
  c.text(16, 28, title + length, 0xffffff, 21);

  for (std::size_t i = 0; i < thumbs_.size() && i < std::size_t(kFrames); ++i) {
    // Index 5 lands in column 1 of the second row, at x 320 and y 900, and is labelled 6.
    const int ox = int(i % 4) * kThumbWidth, oy = kMapHeight + int(i / 4) * kThumbHeight;
    for (int y = 0; y < kThumbHeight; ++y)
      for (int x = 0; x < kThumbWidth; ++x) {
        const std::uint8_t* p = &thumbs_[i].rgba[(std::size_t(y) * kThumbWidth + std::size_t(x)) * 4];
        c.put(ox + x, oy + y, (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2]);
      }
    c.disc(float(ox + 16), float(oy + 16), 11, 0xffd000);
    c.text(ox + 11, oy + 22, std::to_string(i + 1), 0x000000, 14);
  }
  // The canvas is drawn top row first; the writer takes the bottom row first.
  std::vector<std::uint8_t> flipped(c.rgba.size());
  const std::size_t row = std::size_t(kWidth) * 4;
  for (int y = 0; y < kHeight; ++y)
    std::copy_n(&c.rgba[std::size_t(y) * row], row, &flipped[std::size_t(kHeight - 1 - y) * row]);
  return eng::writePng(file, kWidth, kHeight, flipped);
}
