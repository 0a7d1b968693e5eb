// The painter steps over pixels that a shape's distance says are clear: what it paints must be exactly
// what painting every pixel on its own gives (each pixel here painted alone, on a one-pixel image).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/IconPainter.h"

namespace {
using namespace eng::shapes;
using eng::Vec2;
using eng::Vec4;

constexpr int kSize = 48;
// The four channels all differ, so swapping two of them would change the bytes compared.
const Vec4 kInk{0.9f, 0.4f, 0.1f, 0.8f};

// Ten corners, 36 degrees apart (0.6283 radians) and starting at 90 degrees, take the outer and
// inner radius in turn: i = 0 is an outer tip, i = 1 an inner notch at 126 degrees.
std::vector<Vec2> star(Vec2 c, float outer, float inner) {
  std::vector<Vec2> points;
  for (int i = 0; i < 10; ++i) {
    const float a = 1.5708f + 0.6283f * float(i), r = i % 2 ? inner : outer;
    points.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
  }
  return points;
}

struct Case {
  std::string name;
  eng::Shape shape;
  float softness;  // 0: a plain fill
};

TEST(IconPainter, SteppingOverClearPixelsPaintsWhatEveryPixelAloneWould) {
  // The shapes leave long clear runs before, between or inside their ink, where a step that is too
  // long would miss painted pixels. The soft cases spread colour beyond the shape's own edge.
  const std::vector<Case> cases{
      {"small circle far right", circle({44, 20}, 2.5f), 0},
      {"thin segment", segment({2, 3}, {46, 40}, 0.6f), 0},
      {"star", polygon(star({24, 24}, 20, 8)), 0},
      {"ring minus a box", subtract(ring({24, 24}, 14, 3), roundedBox({30, 24}, {8, 20}, 2)), 0},
      {"turned, moved, shrunk", inflate(moved(turned(roundedBox({0, 0}, {12, 4}, 2), {0, 0}, 33), {20, 30}), -1), 0},
      {"two dots apart", unite(circle({5, 5}, 1.2f), circle({43, 43}, 1.2f)), 0},
      {"soft glow", circle({24, 24}, 6), 7},
      {"soft edge of a far dot", circle({40, 8}, 1), 3},
  };
  for (const Case& c : cases) {
    eng::IconPainter whole(kSize, kSize);
    if (c.softness > 0) whole.fillSoft(c.shape, kInk, c.softness);
    else whole.fill(c.shape, kInk);
    const std::vector<std::uint8_t> got = whole.rgba();
    int painted = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        eng::IconPainter one(1, 1);
        // Shifts the shape so that pixel (x, y) falls on the only pixel of the small image: for x
        // = 44, y = 20 the first circle's centre moves to (0, 0).
        const eng::Shape here = moved(c.shape, {-float(x), -float(y)});
        if (c.softness > 0) one.fillSoft(here, kInk, c.softness);
        else one.fill(here, kInk);
        const std::vector<std::uint8_t> want = one.rgba();
        // Four bytes a pixel, row after row: x = 44, y = 20 starts at (20 * 48 + 44) * 4 = 4016.
        const std::size_t i = (std::size_t(y) * kSize + std::size_t(x)) * 4;
        for (int k = 0; k < 4; ++k) ASSERT_EQ(got[i + std::size_t(k)], want[std::size_t(k)]) << c.name << " at " << x << "," << y;
        // Counts pixels with some alpha, since two empty images would match as well.
        painted += want[3] > 0;
      }
    EXPECT_GT(painted, 0) << c.name << ": the case paints something";
  }
}
}  // namespace
