// Drives two wheels from the keyboard once space has been pressed (a test rig's drive).
#pragma once

#include "engine/core/Behaviour.h"

namespace eng {
class WheelCollider;
}

class carScript : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "carScript"; }
  eng::WheelCollider* wheelRR = nullptr;
  eng::WheelCollider* wheelRL = nullptr;
  int enginePower = 0;
  bool going() const { return go; }

 protected:
  void update() override;

 private:
  bool go = false;
};
