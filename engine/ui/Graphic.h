// Base of the UI objects that draw something: a colour and whether pointer presses can land on it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Graphic : public Component {
 public:
  Vec4 color{1, 1, 1, 1};
  /// Whether pointer presses stop at this graphic.
  bool raycastTarget = true;
};

}  // namespace eng
