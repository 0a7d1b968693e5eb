// Paints anti-aliased shapes given as signed distance functions into an RGBA image: how the UI's own
// frames and icons are drawn, by code.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

/// Distance in pixels from a point to a shape's edge: negative inside, positive outside. It must not
/// overstate the distance outside (the painter steps over pixels that far from the shape).
using Shape = std::function<float(Vec2)>;

namespace shapes {
Shape circle(Vec2 centre, float radius);
Shape roundedBox(Vec2 centre, Vec2 halfSize, float radius);
/// A thick line with round ends.
Shape segment(Vec2 a, Vec2 b, float halfWidth);
Shape ring(Vec2 centre, float radius, float halfWidth);
/// A closed polygon (any winding).
Shape polygon(std::vector<Vec2> points);
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape intersect(Shape a, Shape b);
/// Grows (positive) or shrinks the shape, rounding its corners when growing.
Shape inflate(Shape s, float by);
Shape moved(Shape s, Vec2 by);
/// Turned about a centre, degrees counter-clockwise.
Shape turned(Shape s, Vec2 centre, float degrees);
}  // namespace shapes

class IconPainter {
 public:
  /// Coordinates are pixels with y up (row 0 at the bottom, as textures store them).
  IconPainter(int width, int height);

  /// Paints over what is there (straight alpha "over").
  void fill(const Shape& shape, const Vec4& color);
  /// Colour from bottom to top of the given y span.
  void fillGradient(const Shape& shape, const Vec4& bottom, const Vec4& top, float y0, float y1);
  /// A blurred fill (shadows and glows): alpha falls off over softness pixels round the edge.
  void fillSoft(const Shape& shape, const Vec4& color, float softness);

  int width() const { return width_; }
  int height() const { return height_; }
  /// RGBA bytes, bottom row first.
  std::vector<std::uint8_t> rgba() const;

 private:
  void blend(int x, int y, const Vec4& color, float coverage);
  int width_, height_;
  std::vector<Vec4> pixels_;
};

}  // namespace eng
