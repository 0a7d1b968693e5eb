// Backdrop painting. Coordinates are pixels of the picture, y up. Each shape is painted only over its own
// box, and the skyline is a height profile, so the whole picture costs a few passes over its pixels.
#include "scenes/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/image/ColorByte.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/ui/IconPainter.h"

namespace {
using eng::Vec2;
using eng::Vec4;
using namespace eng::shapes;

// Paints the backdrop on the CPU, from back to front, into an array of float colours, then turns
// it into bytes for one shared texture. The sky overwrites the array, and hills and shapes are
// blended over it, so the order of calls in paint() is the depth order. Shapes are distance
// functions, and the distance at a pixel's centre decides how much colour it gets.
constexpr int kWidth = 960;
constexpr int kHeight = 540;
const Vec4 kInk{0.05f, 0.04f, 0.11f, 1};

class Picture {
 public:
  Picture() : pixels_(std::size_t(kWidth * kHeight), Vec4(0, 0, 0, 1)) {}

  void sky(Vec4 low, Vec4 high, float y0, float y1) {
    for (int y = 0; y < kHeight; ++y) {
      // Rows up to y0 get the low colour and rows from y1 the high one. From 150 to 540, row 345
      // is an even mix. The two heights must differ.
      const Vec4 c = glm::mix(low, high, std::clamp((float(y) - y0) / (y1 - y0), 0.0f, 1.0f));
      for (int x = 0; x < kWidth; ++x) at(x, y) = c;
    }
  }
  /// Everything below a profile through the points (x rising).
  void below(const std::vector<Vec2>& profile, Vec4 color) {
    for (int x = 0; x < kWidth; ++x) {
      const float px = float(x) + 0.5f;
      // Finds the first point at or right of the pixel's centre; the two lines after it keep a
      // point on both sides at the ends. The profile needs at least two points, and neighbours
      // with equal x would divide by zero.
      auto hi = std::lower_bound(profile.begin(), profile.end(), px, [](Vec2 p, float v) { return p.x < v; });
      if (hi == profile.begin()) hi = std::next(hi);
      if (hi == profile.end()) hi = std::prev(hi);
      const Vec2 a = *std::prev(hi), b = *hi;
      const float h = a.y + (b.y - a.y) * (px - a.x) / (b.x - a.x);
      // The top pixel is covered in part, which smooths the slope: at a height of 205.46, row 204
      // is full, row 205 gets 0.46 and row 206 nothing.
      for (int y = 0; y < kHeight && float(y) < h + 1; ++y) blend(x, y, color, std::clamp(h - float(y), 0.0f, 1.0f));
    }
  }
  /// A shape painted over its box only; soft widens the edge into a glow.
  void shape(const eng::Shape& s, Vec4 color, Vec2 lo, Vec2 hi, float soft = 0) {
    // The box is cut to the picture here because at() checks no range. A box too small for its
    // shape or glow cuts it off.
    for (int y = std::max(0, int(lo.y)); y < std::min(kHeight, int(hi.y) + 1); ++y)
      for (int x = std::max(0, int(lo.x)); x < std::min(kWidth, int(hi.x) + 1); ++x) {
        // Negative inside the shape, positive outside, in pixels.
        const float d = s(Vec2(float(x) + 0.5f, float(y) + 0.5f));
        // A glow fades with the square: with soft at 80, a distance of 40 gives 0.25. A plain edge
        // fades over one pixel, half covered at distance 0.
        const float coverage = soft > 0 ? std::clamp(1 - d / soft, 0.0f, 1.0f) * std::clamp(1 - d / soft, 0.0f, 1.0f)
                                        : std::clamp(0.5f - d, 0.0f, 1.0f);
        blend(x, y, color, coverage);
      }
  }
  std::vector<std::uint8_t> rgba() const {
    std::vector<std::uint8_t> out;
    out.reserve(pixels_.size() * 4);
    for (const Vec4& p : pixels_)
      for (int i = 0; i < 4; ++i) out.push_back(eng::colorByte(p[i]));
    return out;
  }

 private:
  Vec4& at(int x, int y) { return pixels_[std::size_t(y * kWidth + x)]; }
  void blend(int x, int y, Vec4 c, float coverage) {
    if (coverage <= 0) return;
    Vec4& p = at(x, y);
    const float a = c.a * coverage;
    // Alpha stays 1, so the picture is opaque however many layers are blended.
    p = Vec4(glm::mix(Vec3(p), Vec3(c), a), 1);
  }
  using Vec3 = glm::vec3;
  std::vector<Vec4> pixels_;
};

void paint(Picture& p) {
  p.sky({1.0f, 0.52f, 0.28f, 1}, {0.07f, 0.09f, 0.28f, 1}, 150, kHeight);
  const Vec2 stars[] = {{90, 500}, {180, 460}, {320, 510}, {420, 470}, {560, 520}, {640, 480}, {820, 505}, {900, 455},
                        {250, 430}, {760, 440}, {40, 420}, {500, 430}};
  for (Vec2 s : stars) p.shape(circle(s, 1.6f), {1, 1, 1, 0.8f}, s - Vec2(3), s + Vec2(3));
  const Vec2 sun{700, 215};
  // The glow reaches 58 + 80 = 138 from the centre, just inside its box of 140. The solid disc
  // goes over it.
  p.shape(circle(sun, 58), {1.0f, 0.78f, 0.45f, 0.5f}, sun - Vec2(140), sun + Vec2(140), 80);
  p.shape(circle(sun, 58), {1.0f, 0.86f, 0.55f, 1}, sun - Vec2(60), sun + Vec2(60));

  // The paler far hills come first and the darker near ones overlap them. Both profiles run from x
  // = 0 to 960, so no column is extrapolated.
  p.below({{0, 150}, {120, 260}, {230, 190}, {360, 300}, {470, 210}, {600, 280}, {720, 200}, {850, 290}, {960, 220}},
          {0.30f, 0.18f, 0.36f, 1});
  p.below({{0, 120}, {160, 175}, {330, 130}, {520, 185}, {700, 140}, {880, 170}, {960, 150}}, {0.16f, 0.10f, 0.24f, 1});

  // A road on pillars with a loop, and a kicker ramp towards the right.
  p.shape(roundedBox({480, 118}, {500, 7}, 3), kInk, {0, 108}, {960, 128});
  for (float x = 40; x < 960; x += 110) p.shape(roundedBox({x, 60}, {6, 58}, 2), kInk, {x - 8, 0}, {x + 8, 120});
  // The loop's lowest point, 214 - 88 = 126, meets the road's top at 118 + 7 = 125.
  p.shape(ring({210, 214}, 88, 8), kInk, {110, 114}, {310, 314});
  p.shape(polygon({{560, 125}, {700, 125}, {700, 185}}), kInk, {558, 123}, {702, 187});

  // The car leaving the ramp, with a streak of light behind it.
  const eng::Shape car = unite(unite(roundedBox({0, 10}, {46, 12}, 6), roundedBox({-6, 28}, {24, 10}, 7)),
                               unite(circle({-28, -4}, 10), circle({28, -4}, 10)));
  const Vec2 carAt{800, 262};
  // The car is drawn around its own origin, so it is turned first and moved after; the other way
  // round, the turn would swing it across the picture.
  p.shape(moved(turned(car, {0, 0}, 14), carAt), kInk, carAt - Vec2(64), carAt + Vec2(64));
  p.shape(moved(turned(roundedBox({-80, 8}, {34, 2}, 2), {0, 0}, 14), carAt), {1, 0.8f, 0.5f, 0.5f}, carAt - Vec2(130, 40),
          carAt + Vec2(0, 40), 6);
}
}  // namespace

std::shared_ptr<eng::Sprite> menuBackdrop() {
  // Painted once, on the first call; the static pointer then keeps the sprite alive between
  // scenes.
  static std::shared_ptr<eng::Sprite> sprite = [] {
    auto painted = [] {
      Picture p;
      paint(p);
      return p.rgba();
    };
    auto texture = eng::Texture::create(kWidth, kHeight);
    texture->setPixels(painted());
    texture->name = "menu_backdrop";
    // The painter captures nothing and gives the same bytes each time, so it can be called again
    // after this function has returned.
    texture->freePixelsOnceUploaded(painted);
    return eng::Sprite::create(texture);
  }();
  return sprite;
}
