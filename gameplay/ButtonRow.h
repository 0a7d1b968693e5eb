// Lays the shown buttons of a row side by side, centred, so a button hidden or added later leaves no gap.
#pragma once

#include "engine/core/Behaviour.h"

class ButtonRow : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "ButtonRow"; }

  /// Centre-to-centre distance of two neighbours, in canvas units.
  float spacing = 268;
  /// The room the row has; more buttons than fit at that spacing close up and narrow to share it.
  float width = 0;
  float gap = 18;
  /// The buttons' own width, which they take back when the row has room again.
  float buttonWidth = 250;

  void arrange();

 protected:
  void onEnable() override { arrange(); }
  void lateUpdate() override { arrange(); }
};
