// The skin sheet: each frame and icon painted, then packed into one texture.
#include "engine/ui/UiSkin.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/IconPainter.h"

namespace eng {

using namespace shapes;

namespace {
// Paints the frames and icons as signed-distance shapes, packs them into one RGBA sheet and cuts
// that sheet into sprites. paintPieces fixes the order of the pieces, packSheet gives each a place
// in that order, and the UiSkin constructor takes the places back one by one, so a piece added or
// moved in one must be added or moved in the other. Shapes are negative inside, y grows upwards,
// and later fills cover earlier ones. Most of the painting is white or grey, so that an image's
// colour can tint it.
constexpr int kSheet = 1024;
constexpr int kGap = 2;
const Vec4 kWhite{1, 1, 1, 1};

Shape above(float y) {
  // Negative for points higher than y, so intersecting with it keeps the upper part of a shape.
  return [=](Vec2 p) { return y - p.y; };
}

IconPainter paintButton() {
  IconPainter p(128, 128);
  // The body spans y 10 to 122 and the face below 18 to 122. They share a top edge, and the 8
  // pixels of darker body left at the bottom look like the button's thickness.
  const Shape body = roundedBox({64, 66}, {57, 56}, 28);
  p.fillSoft(moved(body, {0, -4}), {0, 0, 0, 0.38f}, 5);
  p.fill(body, {0.56f, 0.56f, 0.56f, 1});
  const Shape face = roundedBox({64, 70}, {57, 52}, 27);
  p.fillGradient(face, {0.80f, 0.80f, 0.80f, 1}, kWhite, 18, 122);
  p.fill(intersect(inflate(face, -4), above(84)), {1, 1, 1, 0.22f});
  // Growing the body and cutting the body out leaves only a thin outline outside it, so the face
  // isn't darkened.
  p.fill(subtract(inflate(body, 1.2f), body), {0, 0, 0, 0.32f});
  return p;
}

IconPainter paintRoundButton() {
  IconPainter p(128, 128);
  // Same heights as the square button, 10 to 122 for the body and 18 to 122 for the face, so the
  // two look equally thick.
  const Shape body = circle({64, 66}, 56);
  p.fillSoft(moved(body, {0, -4}), {0, 0, 0, 0.38f}, 5);
  p.fill(body, {0.56f, 0.56f, 0.56f, 1});
  const Shape face = circle({64, 70}, 52);
  p.fillGradient(face, {0.80f, 0.80f, 0.80f, 1}, kWhite, 18, 122);
  p.fill(intersect(inflate(face, -5), above(82)), {1, 1, 1, 0.2f});
  p.fill(subtract(inflate(body, 1.2f), body), {0, 0, 0, 0.32f});
  return p;
}

IconPainter paintPanel() {
  IconPainter p(128, 128);
  const Shape body = roundedBox({64, 64}, {52, 52}, 26);
  p.fillSoft(moved(body, {0, -5}), {0, 0, 0, 0.45f}, 9);
  p.fillGradient(body, {0.86f, 0.86f, 0.86f, 1}, kWhite, 12, 116);
  p.fill(subtract(inflate(body, -2.5f), inflate(body, -4)), {1, 1, 1, 0.28f});
  p.fill(subtract(inflate(body, 1), body), {0, 0, 0, 0.35f});
  return p;
}

IconPainter paintTrack() {
  IconPainter p(64, 64);
  // The radius equals the half height, 26, so the ends are fully round. The fill uses the same box
  // and therefore covers the track exactly.
  const Shape body = roundedBox({32, 32}, {28, 26}, 26);
  // The gradient runs the opposite way to the fill's, which makes the track look sunk and the fill
  // raised.
  p.fillGradient(body, kWhite, {0.62f, 0.62f, 0.62f, 1}, 6, 58);
  p.fill(subtract(inflate(body, 1.2f), body), {0, 0, 0, 0.4f});
  p.fill(subtract(moved(body, {0, -2}), body), {1, 1, 1, 0.25f});
  return p;
}

IconPainter paintFill() {
  IconPainter p(64, 64);
  const Shape body = roundedBox({32, 32}, {28, 26}, 26);
  p.fillGradient(body, {0.78f, 0.78f, 0.78f, 1}, kWhite, 6, 58);
  p.fill(intersect(inflate(body, -4), above(38)), {1, 1, 1, 0.3f});
  return p;
}

IconPainter paintKnob() {
  IconPainter p(96, 96);
  const Shape body = circle({48, 50}, 38);
  p.fillSoft(moved(body, {0, -4}), {0, 0, 0, 0.45f}, 6);
  p.fillGradient(body, {0.82f, 0.84f, 0.88f, 1}, kWhite, 12, 88);
  p.fill(subtract(inflate(body, 1.2f), body), {0, 0, 0, 0.3f});
  p.fill(circle({48, 50}, 12), {0.75f, 0.78f, 0.84f, 1});
  return p;
}

IconPainter paintIcon(Icon icon) {
  IconPainter p(128, 128);
  const Vec2 c(64, 64);
  switch (icon) {
    case Icon::Lock: {
      const Shape body = roundedBox({64, 46}, {36, 30}, 9);
      // The upper half of a ring of radius 22 around x 64, carried on by legs at x 42 and 86,
      // which is 64 minus and plus 22. The legs end at y 56, inside the body, whose top is at 76,
      // so no seam shows.
      const Shape shackle = unite(intersect(ring({64, 80}, 22, 7), above(80)),
                                  unite(segment({42, 56}, {42, 80}, 7), segment({86, 56}, {86, 80}, 7)));
      const Shape hole = unite(circle({64, 52}, 8), roundedBox({64, 38}, {4, 10}, 3));
      p.fill(subtract(unite(body, shackle), hole), kWhite);
      break;
    }
    case Icon::Coin: {
      p.fillSoft(circle({64, 61}, 54), {0, 0, 0, 0.3f}, 4);
      // The gradient limits are the circle's own extent: 64 minus and plus 55 is 9 and 119. The
      // inner disc does the same with 43.
      p.fillGradient(circle(c, 55), {0.86f, 0.52f, 0.06f, 1}, {1.0f, 0.80f, 0.22f, 1}, 9, 119);
      p.fillGradient(circle(c, 43), {1.0f, 0.78f, 0.2f, 1}, {1.0f, 0.93f, 0.55f, 1}, 21, 107);
      p.fill(ring(c, 43, 1.5f), {0.78f, 0.45f, 0.04f, 0.9f});
      std::vector<Vec2> star;
      for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting straight up, alternate between tip and notch:
        // corner 0 is at 90 degrees with radius 28, corner 1 at 126 degrees with radius 12.
        const float a = glm::radians(90.0f + 36.0f * float(i)), r = i % 2 ? 12.0f : 28.0f;
        star.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
      }
      p.fill(polygon(star), {0.86f, 0.52f, 0.06f, 1});
      p.fill(ring(c, 55, 1.2f), {0.6f, 0.34f, 0.02f, 0.8f});
      break;
    }
    case Icon::SoundOn:
    case Icon::SoundOff: {
      const Shape speaker = inflate(polygon({{18, 50}, {38, 50}, {62, 28}, {62, 100}, {38, 78}, {18, 78}}), 3);
      p.fill(speaker, kWhite);
      if (icon == Icon::SoundOn) {
        // A triangle opening to the right from the rings' centre, which keeps just the arcs facing
        // away from the speaker.
        const Shape wedge = polygon({{66, 64}, {130, 10}, {130, 118}});
        p.fill(intersect(ring({66, 64}, 20, 6), wedge), kWhite);
        p.fill(intersect(ring({66, 64}, 40, 6), wedge), kWhite);
      } else {
        p.fill(unite(segment({80, 48}, {110, 80}, 6), segment({80, 80}, {110, 48}, 6)), kWhite);
      }
      break;
    }
    case Icon::ArrowLeft:
    case Icon::ArrowRight:
    case Icon::ArrowUp:
    case Icon::ArrowDown: {
      const Shape right = inflate(polygon({{22, 54}, {62, 54}, {62, 30}, {104, 64}, {62, 98}, {62, 74}, {22, 74}}), 3);
      // All four arrows are the right-pointing one turned about the tile's centre, so they share
      // one outline.
      const float turn = icon == Icon::ArrowRight ? 0 : icon == Icon::ArrowUp ? 90 : icon == Icon::ArrowLeft ? 180 : 270;
      p.fill(turned(right, c, turn), kWhite);
      break;
    }
    case Icon::Pause:
      p.fill(unite(roundedBox({44, 64}, {13, 38}, 5), roundedBox({84, 64}, {13, 38}, 5)), kWhite);
      break;
    case Icon::Play:
      p.fill(inflate(polygon({{40, 28}, {40, 100}, {100, 64}}), 5), kWhite);
      break;
    case Icon::Home: {
      const Shape roof = inflate(polygon({{14, 62}, {64, 108}, {114, 62}}), 3);
      const Shape house = unite(roof, roundedBox({64, 44}, {32, 28}, 4));
      p.fill(subtract(house, roundedBox({64, 30}, {10, 18}, 3)), kWhite);
      break;
    }
    case Icon::Restart: {
      // The triangle cuts a gap in the ring from about 5 to 45 degrees, where the arrow head goes.
      const Shape arc = subtract(ring(c, 36, 7), polygon({{64, 64}, {130, 70}, {130, 130}}));
      p.fill(arc, kWhite);
      // The arrow head at the end of the arc, pointing along it.
      p.fill(inflate(polygon({{84, 92}, {114, 100}, {104, 70}}), 2), kWhite);
      break;
    }
    case Icon::Close:
      p.fill(unite(segment({34, 34}, {94, 94}, 9), segment({34, 94}, {94, 34}, 9)), kWhite);
      break;
    case Icon::Star: {
      std::vector<Vec2> star;
      for (int i = 0; i < 10; ++i) {
        const float a = glm::radians(90.0f + 36.0f * float(i)), r = i % 2 ? 22.0f : 52.0f;
        // The tips reach 52 up but only about 42 down, so the centre sits at y 60 rather than 64
        // to balance the star in its tile.
        star.push_back(Vec2(64, 60) + Vec2(std::cos(a), std::sin(a)) * r);
      }
      p.fill(inflate(polygon(star), 3), kWhite);
      break;
    }
    case Icon::Check:
      p.fill(unite(segment({28, 66}, {54, 40}, 9), segment({54, 40}, {102, 90}, 9)), kWhite);
      break;
    case Icon::Settings: {
      Shape gear = circle(c, 36);
      // Each tooth spans y 88 to 112 before turning and the disc reaches y 100, so the teeth
      // overlap the disc and join it without a gap.
      for (int i = 0; i < 8; ++i) gear = unite(gear, turned(roundedBox({64, 100}, {10, 12}, 3), c, 45.0f * float(i)));
      p.fill(subtract(gear, circle(c, 15)), kWhite);
      break;
    }
    case Icon::Grid: {
      // Three rows of three tiles: a list of levels.
      Shape tiles = roundedBox({30, 30}, {11, 11}, 3);
      // The first tile is already there as i = 0. For i = 5 the column is 2 and the row 1, which
      // gives the centre (98, 64).
      for (int i = 1; i < 9; ++i) tiles = unite(tiles, roundedBox({30.0f + 34.0f * float(i % 3), 30.0f + 34.0f * float(i / 3)}, {11, 11}, 3));
      p.fill(tiles, kWhite);
      break;
    }
    case Icon::GamePad: {
      const Shape body = unite(roundedBox({64, 62}, {46, 22}, 14), unite(circle({30, 48}, 18), circle({98, 48}, 18)));
      const Shape cross = unite(roundedBox({38, 62}, {12, 4}, 1.5f), roundedBox({38, 62}, {4, 12}, 1.5f));
      const Shape buttons = unite(circle({88, 68}, 6), circle({100, 56}, 6));
      p.fill(subtract(body, unite(cross, buttons)), kWhite);
      break;
    }
    case Icon::Count:
      break;
  }
  return p;
}

/// Every piece of the sheet in the order it is packed: the white patch, the frames, then the icons.
std::vector<IconPainter> paintPieces() {
  std::vector<IconPainter> pieces;
  IconPainter whitePatch(8, 8);
  // A constant -1 is inside everywhere, so the whole patch is filled.
  whitePatch.fill([](Vec2) { return -1.0f; }, kWhite);
  pieces.push_back(std::move(whitePatch));
  pieces.push_back(paintButton());
  pieces.push_back(paintPanel());
  pieces.push_back(paintRoundButton());
  pieces.push_back(paintKnob());
  pieces.push_back(paintTrack());
  pieces.push_back(paintFill());
  for (int i = 0; i < int(Icon::Count); ++i) pieces.push_back(paintIcon(Icon(i)));
  return pieces;
}

/// The pieces packed on shelves, kSheet wide and only as tall as they need, with each one's place.
struct Sheet {
  int height = 0;
  std::vector<Rect> places;
  std::vector<std::uint8_t> rgba;
};

Sheet packSheet() {
  const std::vector<IconPainter> pieces = paintPieces();
  Sheet sheet;
  int x = 0, y = 0, shelf = 0;
  for (const IconPainter& piece : pieces) {
    const int w = piece.width(), h = piece.height();
    // A piece needs room for its gap too. The first shelf ends at x 1020 after three icons; the
    // other fifteen wrap at seven to a shelf, starting at y 130, 260 and 390, which makes the
    // sheet 518 high.
    if (x + w + kGap > kSheet) {
      x = 0;
      y += shelf + kGap;
      shelf = 0;
    }
    sheet.places.push_back({float(x), float(y), float(w), float(h)});
    x += w + kGap;
    shelf = std::max(shelf, h);
  }
  sheet.height = y + shelf;
  // Zero bytes are clear pixels, so the gaps between pieces stay transparent.
  sheet.rgba.assign(std::size_t(kSheet) * std::size_t(sheet.height) * 4, 0);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::vector<std::uint8_t> src = pieces[i].rgba();
    const Rect& r = sheet.places[i];
    const std::size_t rowBytes = std::size_t(r.width) * 4;
    // Rows are copied one at a time because the sheet is wider than the piece. Row 3 of the
    // button, which lies at x 10, starts at byte (3 * 1024 + 10) * 4 = 12328.
    for (int row = 0; row < int(r.height); ++row)
      std::copy_n(src.data() + std::size_t(row) * rowBytes, rowBytes,
                  sheet.rgba.data() + (std::size_t(int(r.y) + row) * kSheet + std::size_t(r.x)) * 4);
  }
  return sheet;
}
}  // namespace

const UiSkin& UiSkin::get() {
  static const UiSkin skin;
  return skin;
}

// The texture may get its pixels from a second packSheet run, so painting must give the same bytes
// each time and depend on nothing that changes.
UiSkin::UiSkin() {
  Sheet sheet = packSheet();
  texture_ = Texture::create(kSheet, sheet.height, TextureFormat::RGBA32);
  texture_->name = "ui skin";
  texture_->setPixels(sheet.rgba);
  // Painting is exact, so the sheet can be painted again rather than kept in memory beside the GPU's copy.
  texture_->freePixelsOnceUploaded([] { return packSheet().rgba; });
  std::size_t next = 0;
  // Each call hands out the next place, so the order of the statements below matters. Keep one
  // call to a statement.
  auto place = [&] { return sheet.places[next++]; };
  // Sample the middle of the patch only, so bilinear filtering never reaches its clear border.
  const Rect w = place();
  white_ = Sprite::create(texture_, {w.x + 2, w.y + 2, 4, 4});
  const float ppu = 200;
  // The border must hold the whole corner: 7 pixels of margin plus the radius 28 is 35, within 40.
  // The panel needs 12 + 26 = 38. That leaves 48 pixels to stretch.
  button_ = Sprite::create(texture_, place(), {0.5f, 0.5f}, ppu, Vec4(40));
  panel_ = Sprite::create(texture_, place(), {0.5f, 0.5f}, ppu, Vec4(40));
  roundButton_ = Sprite::create(texture_, place(), {0.5f, 0.5f}, ppu);
  knob_ = Sprite::create(texture_, place(), {0.5f, 0.5f}, ppu);
  track_ = Sprite::create(texture_, place(), {0.5f, 0.5f}, ppu, Vec4(30));
  fill_ = Sprite::create(texture_, place(), {0.5f, 0.5f}, ppu, Vec4(30));
  for (int i = 0; i < int(Icon::Count); ++i) {
    // Icon tiles are 128 pixels wide, so each icon is one unit in size.
    icons_[std::size_t(i)] = Sprite::create(texture_, place(), {0.5f, 0.5f}, 128);
    icons_[std::size_t(i)]->name = std::string(iconName(Icon(i)));
  }
}

std::string_view UiSkin::iconName(Icon i) {
  static constexpr std::string_view names[] = {"lock",  "coin", "sound-on", "sound-off", "arrow-left", "arrow-right",
                                               "arrow-up", "arrow-down", "pause", "play", "home", "restart",
                                               "close", "star", "check", "settings", "grid", "game-pad"};
  // Catches a missing or extra name but not a wrong order: the names must follow the enum.
  // Icon::Count itself is not a valid argument.
  static_assert(std::size(names) == std::size_t(Icon::Count));
  return names[std::size_t(i)];
}

}  // namespace eng
