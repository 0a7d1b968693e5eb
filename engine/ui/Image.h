// A UI image: a sprite (or plain colour) with optional horizontal or radial fill.
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace eng {

class Sprite;

class Image : public Graphic {
 public:
  enum class FillMethod { None, Horizontal, Vertical, Radial360 };

  std::string_view typeName() const override { return "Image"; }
  std::unique_ptr<Component> clone() const override;
  void dumpFields(JsonWriter& j) const override;

  std::shared_ptr<Sprite> sprite;
  FillMethod fillMethod = FillMethod::None;
  /// Kept in 0..1.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float v) { fillAmount_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  /// Keep the sprite's aspect ratio inside the rectangle.
  bool preserveAspect = false;
  /// Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
  /// 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  /// Nine-slice borders are the sprite's border pixels / (sprite pixels per unit / 100), divided by this.
  float pixelsPerUnitMultiplier = 1;

 private:
  float fillAmount_ = 1;
};

}  // namespace eng
