// Spins a prop about its own z axis by speed degrees every frame.
#pragma once

#include "engine/core/Behaviour.h"

class RoatateOuter : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "RoatateOuter"; }
  /// Degrees per frame about the local z axis; negative turns the other way.
  float speed = 0;

 protected:
  void update() override;
};
