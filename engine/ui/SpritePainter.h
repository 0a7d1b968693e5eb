// Puts sprites (simple, nine-slice, cut by a fill) and text into a screen batch, from a local space with
// y up mapped to the screen by a function. Shared by the UI canvases and the GUI pass.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/image/Rect.h"
#include "engine/render/TextAlign.h"

namespace eng {

class SpriteBatch;
class Sprite;
class Texture;

struct TextDrawStyle {
  float fontSize = 14;
  TextAlign alignment = TextAlign::UpperLeft;
  bool bold = false;
  bool wrap = false;
  float lineSpacing = 1;
  Vec4 shadowColor{0, 0, 0, 0};
  Vec2 shadowOffset{0};
};

class SpritePainter {
 public:
  /// Local points (y up) to framebuffer pixels (origin bottom-left).
  using Map = std::function<Vec2(Vec2)>;
  SpritePainter(SpriteBatch& batch, Map toScreen) : batch_(batch), map_(std::move(toScreen)) {}

  void quad(const std::shared_ptr<Texture>& texture, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, const Vec4& color);
  /// The whole sprite stretched over the rectangle, or nine-sliced when it has a border; borderUnit is
  /// local units per border pixel.
  void sprite(const Sprite& sprite, const Rect& r, const Vec4& color, float borderUnit);
  /// Cut along x (axis 0) or y (axis 1) to a fraction, from the low or the high end.
  void linearFill(const Sprite& sprite, const Rect& r, const Vec4& color, int axis, bool fromHigh, float amount);
  /// A pie cut: start 0 bottom, 1 right, 2 top, 3 left.
  void radialFill(const Sprite& sprite, const Rect& r, const Vec4& color, int origin, bool clockwise, float amount);
  /// Text in the rectangle; pixelsPerUnit says how many screen pixels a local unit covers, and snap
  /// puts unturned glyphs on whole pixels.
  void text(std::string_view text, const Rect& r, const TextDrawStyle& style, const Vec4& color, float pixelsPerUnit,
            bool snap);

  Vec2 screen(Vec2 local) const { return map_(local); }

 private:
  SpriteBatch& batch_;
  Map map_;
};

}  // namespace eng
