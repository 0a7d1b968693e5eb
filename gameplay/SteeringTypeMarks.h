// Marks the chosen steering type among the settings drawer's four buttons: a tick and a brighter colour.
#pragma once

#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace cars {
class CarControls;
}
namespace eng {
class Image;
}

class SteeringTypeMarks : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "SteeringTypeMarks"; }

  cars::CarControls* controls = nullptr;
  /// The drawer's buttons by steering type (found by name when not given), with their colours chosen and not.
  std::array<eng::Object*, 4> buttons{};
  eng::Vec4 chosenColor{1, 1, 1, 1};
  eng::Vec4 otherColor{1, 1, 1, 1};

 protected:
  void start() override;
  void lateUpdate() override;

 private:
  std::array<eng::Object*, 4> ticks_{};
  int shown_ = -1;
};
