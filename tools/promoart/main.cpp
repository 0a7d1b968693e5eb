// promoart: paints the ad layer's shipped pictures by code (splash, consent backgrounds, disclaimer badge
// and the fallback house adverts' icons) and writes them into a data folder. Usage: promoart DATA_DIR GAME_ID
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/image/ImageCodec.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/ui/IconPainter.h"
#include "scenes/MenuArt.h"

namespace {
using eng::Vec2;
using eng::Vec4;
using eng::Shape;
using namespace eng::shapes;

// Bottom-row-first RGBA to a top-row-first JPEG.
bool writeJpeg(const std::filesystem::path& file, int w, int h, const std::vector<std::uint8_t>& rgba) {
  std::vector<std::uint8_t> rgb(std::size_t(w * h * 3));
  // Row y lands in row h - 1 - y, so with four rows the first goes to row 3. Alpha is dropped, as
  // JPEG has none.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) rgb[std::size_t(((h - 1 - y) * w + x) * 3 + c)] = rgba[std::size_t((y * w + x) * 4 + c)];
  // The 90 is the JPEG quality out of 100; the library returns 0 when writing fails.
  return stbi_write_jpg(file.c_str(), w, h, 3, rgb.data(), 90) != 0;
}

// The menu backdrop, graded and darkened towards the edges, as the base of the full-screen pictures.
std::vector<std::uint8_t> gradedBackdrop(int& w, int& h, Vec4 grade, float vignette) {
  // Works on a copy of the texture's pixels, so repeated calls start from the same ungraded
  // picture. The picture's size goes back through w and h.
  auto tex = menuBackdrop()->texture();
  w = tex->width();
  h = tex->height();
  std::vector<std::uint8_t> px(tex->pixels().begin(), tex->pixels().end());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Both run from -1 to 1 across the picture, so half the sum of their squares is 0 in the
      // centre and 1 in a corner. With a vignette of 0.55 the brightness falls from 1 to about
      // 0.73 at the middle of an edge and 0.45 in the corners.
      const float dx = (float(x) / float(w) - 0.5f) * 2, dy = (float(y) / float(h) - 0.5f) * 2;
      const float dark = 1 - vignette * std::clamp(0.5f * (dx * dx + dy * dy), 0.0f, 1.0f);
      for (int c = 0; c < 3; ++c) {
        auto& v = px[std::size_t((y * w + x) * 4 + c)];
        // A grade above 1 can pass the top of a byte: 250 times 1.08 is 270, which is held at 255
        // before the conversion.
        v = std::uint8_t(std::clamp(float(v) * grade[c] * dark, 0.0f, 255.0f));
      }
    }
  return px;
}

// Paints shapes over an existing RGBA picture.
void overlay(std::vector<std::uint8_t>& base, int w, int h, const eng::IconPainter& layer) {
  // The layer must have the same width and height as the base, since both are read with one index.
  // Its colours are taken as not yet multiplied by alpha: 200 at alpha 128 over 100 gives 150. The
  // base keeps its own alpha.
  const auto top = layer.rgba();
  for (std::size_t i = 0; i < std::size_t(w * h); ++i) {
    const float a = float(top[i * 4 + 3]) / 255.0f;
    for (int c = 0; c < 3; ++c)
      base[i * 4 + c] = std::uint8_t(float(base[i * 4 + c]) * (1 - a) + float(top[i * 4 + c]) * a);
  }
}

// A shield with a tick (given) or a lock ring (asked), for the consent pictures.
void shield(eng::IconPainter& p, Vec2 c, float s, bool ticked) {
  // All corners are multiples of s around c, with y growing upwards: 1.15 s is the top middle and
  // -1.2 s the lower tip.
  const Shape body = polygon({{c.x - s, c.y + s * 0.9f}, {c.x, c.y + s * 1.15f}, {c.x + s, c.y + s * 0.9f}, {c.x + s * 0.9f, c.y - s * 0.2f},
                              {c.x, c.y - s * 1.2f}, {c.x - s * 0.9f, c.y - s * 0.2f}});
  // The shadow goes down first so that the body covers its middle and just the soft edge shows.
  // Its 10 and 24 are fixed and do not grow with s.
  p.fillSoft(inflate(body, 10), {0, 0, 0, 0.45f}, 24);
  p.fillGradient(body, ticked ? Vec4{0.16f, 0.62f, 0.30f, 1} : Vec4{0.16f, 0.36f, 0.82f, 1},
                 ticked ? Vec4{0.36f, 0.88f, 0.46f, 1} : Vec4{0.36f, 0.62f, 1.0f, 1}, c.y - s, c.y + s);
  // A negative inflate shrinks. Taking the body shrunk by 0.14 s from the one shrunk by 0.08 s
  // leaves a rim 0.06 s wide inside the edge.
  p.fill(subtract(inflate(body, -s * 0.08f), inflate(body, -s * 0.14f)), {1, 1, 1, 0.55f});
  if (ticked) {
    // The two strokes share their lower end, so they join into one tick.
    p.fill(unite(segment({c.x - s * 0.42f, c.y}, {c.x - s * 0.1f, c.y - s * 0.34f}, s * 0.1f),
                 segment({c.x - s * 0.1f, c.y - s * 0.34f}, {c.x + s * 0.48f, c.y + s * 0.4f}, s * 0.1f)),
           {1, 1, 1, 1});
  } else {
    // The box is given by its half sizes and reaches up to 0.06 s above c. The ring's lower part
    // runs into it, and as both are white they read as a lock with its shackle.
    p.fill(roundedBox({c.x, c.y - s * 0.22f}, {s * 0.36f, s * 0.28f}, s * 0.06f), {1, 1, 1, 1});
    p.fill(ring({c.x, c.y + s * 0.12f}, s * 0.22f, s * 0.07f), {1, 1, 1, 1});
  }
}

// The id becomes the file name, low and high are the gradient's colours from bottom to top, and
// glyph picks the case in paintGlyph.
struct HouseIcon {
  const char* id;
  Vec4 low, high;
  int glyph;
};

// Positions are fractions of S, so the drawing scales with the icon. A glyph number without a case
// of its own draws the flag, which is how 3 gets it.
void paintGlyph(eng::IconPainter& p, int glyph, float S) {
  const Vec4 white{1, 1, 1, 1};
  const Vec2 c{S / 2, S / 2};
  switch (glyph) {
    case 0: {  // a ramp and a car in the air
      p.fill(polygon({{S * 0.12f, S * 0.22f}, {S * 0.55f, S * 0.22f}, {S * 0.55f, S * 0.46f}}), white);
      p.fill(turned(roundedBox({S * 0.66f, S * 0.66f}, {S * 0.2f, S * 0.07f}, S * 0.03f), {S * 0.66f, S * 0.66f}, 18), white);
      // The wheels are placed by hand along the tilted body: from one to the other is 0.21 across
      // and 0.07 up, which matches its turn of 18 degrees.
      p.fill(circle({S * 0.56f, S * 0.56f}, S * 0.055f), white);
      p.fill(circle({S * 0.77f, S * 0.63f}, S * 0.055f), white);
      break;
    }
    case 1: {  // a monster truck: big wheels under a cab
      p.fill(roundedBox({c.x, S * 0.55f}, {S * 0.3f, S * 0.08f}, S * 0.03f), white);
      p.fill(roundedBox({c.x + S * 0.04f, S * 0.66f}, {S * 0.14f, S * 0.06f}, S * 0.03f), white);
      p.fill(ring({S * 0.3f, S * 0.34f}, S * 0.12f, S * 0.045f), white);
      p.fill(ring({S * 0.7f, S * 0.34f}, S * 0.12f, S * 0.045f), white);
      break;
    }
    case 2: {  // a motorbike doing a flip: two wheels and a frame on a circle arrow
      // Drawn first and partly transparent, so the bike stands out in front of it.
      p.fill(ring(c, S * 0.34f, S * 0.025f), {1, 1, 1, 0.6f});
      p.fill(ring({S * 0.34f, S * 0.42f}, S * 0.1f, S * 0.035f), white);
      p.fill(ring({S * 0.66f, S * 0.42f}, S * 0.1f, S * 0.035f), white);
      p.fill(segment({S * 0.34f, S * 0.42f}, {S * 0.5f, S * 0.6f}, S * 0.03f), white);
      p.fill(segment({S * 0.5f, S * 0.6f}, {S * 0.66f, S * 0.42f}, S * 0.03f), white);
      p.fill(segment({S * 0.5f, S * 0.6f}, {S * 0.62f, S * 0.66f}, S * 0.03f), white);
      break;
    }
    default: {  // a finish flag
      p.fill(segment({S * 0.32f, S * 0.2f}, {S * 0.32f, S * 0.8f}, S * 0.03f), white);
      // Squares are 0.09 S apart with half sides of 0.045 S, so they meet without gaps. Painting
      // those with an even i + j fills 6 of the 12 places.
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
          if ((i + j) % 2 == 0)
            p.fill(roundedBox({S * (0.4f + 0.09f * float(i)), S * (0.72f - 0.09f * float(j))}, {S * 0.045f, S * 0.045f}, 1), white);
      // Frames the chequers: the inner box is 0.02 S smaller on each side, which leaves a line of
      // about 5 pixels at 256.
      p.fill(subtract(roundedBox({S * 0.56f, S * 0.63f}, {S * 0.2f, S * 0.14f}, 2), roundedBox({S * 0.56f, S * 0.63f}, {S * 0.18f, S * 0.12f}, 2)),
             white);
      break;
    }
  }
}

std::vector<std::uint8_t> houseIcon(const HouseIcon& h, int S) {
  eng::IconPainter p(S, S);
  const Shape tile = roundedBox({S / 2.0f, S / 2.0f}, {S * 0.47f, S * 0.47f}, S * 0.2f);
  p.fillGradient(tile, h.low, h.high, 0, float(S));
  // The box taken away reaches up to 0.7 S, so just the top of the tile is lightened, from about
  // row 179 of 256 upwards. This comes before the glyph, so the glyph stays plain white.
  p.fill(subtract(tile, roundedBox({S / 2.0f, S * 0.25f}, {S * 0.6f, S * 0.45f}, 0)), {1, 1, 1, 0.08f});
  paintGlyph(p, h.glyph, float(S));
  return p.rgba();
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: promoart DATA_DIR GAME_ID\n", stderr);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const std::string id = argv[2];
  // Creates DATA_DIR too if it is absent. This form throws when it fails, so the pictures are not
  // attempted then.
  std::filesystem::create_directories(dir / "ads");
  // Gathered with &=, which does not short-circuit: after one failed write the remaining pictures
  // are still painted, and the exit code reports the failure.
  bool ok = true;

  // Set by the first gradedBackdrop call and used for the sizes of the pictures and layers below.
  int w = 0, h = 0;
  auto splash = gradedBackdrop(w, h, {1.08f, 0.98f, 0.92f, 1}, 0.55f);
  ok &= writeJpeg(dir / (id + "UserSplash.jpg"), w, h, splash);
  for (int which = 1; which <= 2; ++which) {
    // Painted afresh for each picture, because overlay changes the pixels in place and the first
    // shield would otherwise stay under the second.
    auto px = gradedBackdrop(w, h, {0.55f, 0.6f, 0.8f, 1}, 0.7f);
    eng::IconPainter layer(w, h);
    // Sits near the top, as y grows upwards; with s at 0.09 of the height its peak reaches about
    // 0.94. Picture 1 gets the lock and picture 2 the tick.
    shield(layer, {float(w) * 0.5f, float(h) * 0.84f}, float(h) * 0.09f, which == 2);
    overlay(px, w, h, layer);
    ok &= writeJpeg(dir / (id + "ConsentS" + std::to_string(which) + ".jpg"), w, h, px);
  }
  {
    eng::IconPainter p(256, 256);
    p.fillGradient(circle({128, 128}, 118), {0.95f, 0.55f, 0.1f, 1}, {1.0f, 0.84f, 0.2f, 1}, 0, 256);
    // An exclamation mark: the stem spans y 92 to 208 and the dot below it 46 to 78, leaving a gap
    // of 14.
    p.fill(roundedBox({128, 150}, {14, 58}, 10), {0.1f, 0.08f, 0.05f, 1});
    p.fill(circle({128, 62}, 16), {0.1f, 0.08f, 0.05f, 1});
    ok &= eng::writePng(dir / (id + "Disclaimer.png"), 256, 256, p.rgba());
  }
  const HouseIcon icons[] = {{"com.brindlegames.megaramp", {0.92f, 0.36f, 0.12f, 1}, {1.0f, 0.72f, 0.2f, 1}, 0},
                             {"com.brindlegames.monstertruck", {0.16f, 0.5f, 0.2f, 1}, {0.45f, 0.85f, 0.35f, 1}, 1},
                             {"com.brindlegames.bikeflip", {0.2f, 0.3f, 0.85f, 1}, {0.45f, 0.7f, 1.0f, 1}, 2},
                             {"com.brindlegames.finishline", {0.5f, 0.22f, 0.8f, 1}, {0.85f, 0.45f, 0.95f, 1}, 3}};
  for (const HouseIcon& icon : icons) ok &= eng::writePng(dir / "ads" / (std::string(icon.id) + ".png"), 256, 256, houseIcon(icon, 256));
  std::printf("promoart: %s\n", ok ? "pictures written" : "some pictures could not be written");
  return ok ? 0 : 1;
}
