// The 2D layout of a UI object inside its parent rectangle: anchors, pivot, anchored position and size.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/image/Rect.h"

namespace eng {

class RectTransform : public Component {
 public:
  std::string_view typeName() const override { return "RectTransform"; }
  std::unique_ptr<Component> clone() const override;

  /// Anchors as fractions of the parent rectangle (0,0 bottom-left, 1,1 top-right).
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  /// The point of this rectangle that sits at the anchored position (0,0 bottom-left).
  Vec2 pivot{0.5f, 0.5f};
  /// Offset of the pivot from the anchor reference point, in canvas units.
  Vec2 anchoredPosition{0, 0};
  /// Size added to the anchors' span, in canvas units.
  Vec2 sizeDelta{100, 100};

  /// Anchors at a fixed point of the parent (min = max) with this size.
  void place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
  }
  /// The rectangle in its own units with the origin at the pivot, laid out for the current screen.
  Rect rect() const;
  /// Width and height in canvas units.
  Vec2 size() const { return rect().size(); }

  /// Stretches over the whole parent.
  void stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
  }
};

}  // namespace eng
