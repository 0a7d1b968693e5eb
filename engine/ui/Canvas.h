// The root of a UI tree: its rectangle is the screen, scaled from a reference resolution.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Canvas : public Component {
 public:
  std::string_view typeName() const override { return "Canvas"; }
  std::unique_ptr<Component> clone() const override;

  /// The layout's design size; the canvas scales it to fit the screen, matching by height.
  Vec2 referenceResolution{1280, 720};
  /// Higher orders draw on top and receive presses first.
  int sortingOrder = 0;
};

}  // namespace eng
