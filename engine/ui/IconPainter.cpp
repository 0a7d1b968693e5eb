// Shape distance functions and coverage painting.
#include "engine/ui/IconPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/image/ColorByte.h"

namespace eng {

namespace shapes {

// Builds shapes as functions from a point to its distance from an edge, and paints them into a
// float RGBA image. Each builder returns a closure holding its own copies, so shapes can be nested
// freely and outlive their arguments. The painter samples a shape at pixel centres, turns distance
// into coverage and passes it to blend(); where nothing is painted, the distance also tells how
// many pixels of the row to skip.
Shape circle(Vec2 c, float r) {
  return [=](Vec2 p) { return glm::length(p - c) - r; };
}

Shape roundedBox(Vec2 c, Vec2 h, float r) {
  return [=](Vec2 p) {
    // Measures from an inner box shrunk by r, then takes r off. For h (10, 5), r 2 and a point 13
    // to the right, q is (5, -3) and the result 5 - 2 = 3; at the centre it is -3 - 2 = -5.
    const Vec2 q = glm::abs(p - c) - (h - Vec2(r));
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
  };
}

Shape segment(Vec2 a, Vec2 b, float w) {
  return [=](Vec2 p) {
    const Vec2 pa = p - a, ba = b - a;
    // Nearest position along the line, held to its two ends. The small floor avoids 0/0 when a
    // equals b, which then gives a circle of radius w.
    const float t = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.0f, 1.0f);
    return glm::length(pa - ba * t) - w;
  };
}

Shape ring(Vec2 c, float r, float w) {
  return [=](Vec2 p) { return std::abs(glm::length(p - c) - r) - w; };
}

Shape polygon(std::vector<Vec2> v) {
  return [v = std::move(v)](Vec2 p) {
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1;
    // j trails i, starting at the last point, so the closing edge is included. Squared distances
    // are compared, leaving one square root for the end.
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      const Vec2 e = v[j] - v[i], w = p - v[i];
      const Vec2 b = w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-9f), 0.0f, 1.0f);
      d = std::min(d, glm::dot(b, b));
      // Flips the sign for each edge crossed by a horizontal ray from p; an odd count means
      // inside, whichever way the points wind. Using >= at one end and < at the other counts a
      // shared corner once.
      const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
  };
}

Shape unite(Shape a, Shape b) {
  return [=](Vec2 p) { return std::min(a(p), b(p)); };
}
Shape subtract(Shape a, Shape b) {
  return [=](Vec2 p) { return std::max(a(p), -b(p)); };
}
Shape intersect(Shape a, Shape b) {
  return [=](Vec2 p) { return std::max(a(p), b(p)); };
}
Shape inflate(Shape s, float by) {
  return [=](Vec2 p) { return s(p) - by; };
}
Shape moved(Shape s, Vec2 by) {
  return [=](Vec2 p) { return s(p - by); };
}
Shape turned(Shape s, Vec2 c, float degrees) {
  // The sample point is turned the opposite way, which makes the shape appear turned by +degrees.
  const float a = glm::radians(-degrees), cs = std::cos(a), sn = std::sin(a);
  return [=](Vec2 p) {
    const Vec2 d = p - c;
    return s(c + Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs));
  };
}

}  // namespace shapes

IconPainter::IconPainter(int width, int height)
    : width_(width), height_(height), pixels_(std::size_t(width) * std::size_t(height), Vec4(0)) {}

void IconPainter::blend(int x, int y, const Vec4& c, float coverage) {
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  Vec4& d = pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
  // Half-opaque paint over a half-opaque pixel gives 0.5 + 0.5 * 0.5 = 0.75 alpha, with colour two
  // thirds new and one third old.
  const float outA = a + d.a * (1 - a);
  const Vec3 rgb = (Vec3(c) * a + Vec3(d) * d.a * (1 - a)) / std::max(outA, 1e-6f);
  d = Vec4(rgb, outA);
}

void IconPainter::fill(const Shape& shape, const Vec4& color) { fillGradient(shape, color, color, 0, 1); }

namespace {
// Pixels to step over after one that is `clear` pixels clear of what paints: a shape gives a distance,
// so no pixel nearer than that is painted either (less a little, for rounding).
int clearRun(float clear) { return clear >= 1.01f ? int(std::min(clear - 0.01f, 1e6f)) : 0; }
}  // namespace

void IconPainter::fillGradient(const Shape& shape, const Vec4& bottom, const Vec4& top, float y0, float y1) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      // One pixel of ramp across the edge gives smooth, sharp outlines.
      const float d = shape(p);
      const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (coverage <= 0) {
        // At d = 10 this skips 9 pixels and the loop's own step adds one.
        x += clearRun(d - 0.5f);
        continue;
      }
      const float t = std::clamp((p.y - y0) / std::max(y1 - y0, 1e-6f), 0.0f, 1.0f);
      blend(x, y, glm::mix(bottom, top, t), coverage);
    }
}

void IconPainter::fillSoft(const Shape& shape, const Vec4& color, float softness) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const float d = shape(Vec2(float(x) + 0.5f, float(y) + 0.5f));
      // Runs from full at -softness to nothing at +softness, with half coverage on the edge
      // itself; softness must be above 0.
      const float t = std::clamp((d + softness) / (2 * softness), 0.0f, 1.0f);
      const float coverage = 1 - t * t * (3 - 2 * t);
      if (coverage > 0) {
        blend(x, y, color, coverage);
      } else {
        x += clearRun(d - softness);
      }
    }
}

std::vector<std::uint8_t> IconPainter::rgba() const {
  std::vector<std::uint8_t> out(pixels_.size() * 4);
  for (std::size_t i = 0; i < pixels_.size(); ++i)
    for (int k = 0; k < 4; ++k)
      out[i * 4 + std::size_t(k)] = colorByte(pixels_[i][k]);
  return out;
}

}  // namespace eng
