// A screen that ends a run (the fail panel, the level-complete panel) takes the driving controls away
// while it is up, so no dimmed pedals show through it and none can be pressed.
#pragma once

#include "engine/core/Behaviour.h"

class MAPlayUI;

class ControlsCover : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "ControlsCover"; }
  MAPlayUI* controller = nullptr;

 protected:
  void onEnable() override;
};
