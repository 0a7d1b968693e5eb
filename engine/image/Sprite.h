// A sprite: a rectangle of a texture with a pivot, a size in world units and an optional nine-slice border.
#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/image/Rect.h"
#include "engine/image/Texture.h"

namespace eng {

class Sprite {
 public:
  /// rect is in texture pixels from the bottom-left corner; pivot is a fraction of the rect; border holds
  /// the nine-slice margins in pixels (left, bottom, right, top). Null texture, an empty rect or a
  /// non-positive pixelsPerUnit give nullptr and a log line; a rect reaching past the texture is cut.
  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, const Rect& rect, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100, Vec4 border = {});
  /// A sprite over the whole texture.
  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  const Vec4& border() const { return border_; }
  bool hasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }
  /// Size in world units (pixels / pixelsPerUnit).
  Vec2 size() const { return rect_.size() / pixelsPerUnit_; }
  /// The rect in texture coordinates (0..1), clamped to the texture as it is now.
  Rect uvRect() const;

  std::string name;

 private:
  Sprite() = default;
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vec2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100;
  Vec4 border_{0};
};

}  // namespace eng
