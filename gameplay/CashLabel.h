// Keeps a label on the stored cash: whatever pays or spends, the figure on screen changes the same frame.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Behaviour.h"

namespace eng {
class Text;
}

class CashLabel : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "CashLabel"; }

  eng::Text* label = nullptr;
  /// Written before the figure (the showroom's badge pads it with a space).
  std::string prefix;

 protected:
  void onEnable() override { refresh(); }
  // After every behaviour's update, so a payment made this frame shows this frame.
  void lateUpdate() override { refresh(); }

 private:
  void refresh();
  std::optional<int> shown_;
};
