// Turns a prop about its own x axis by 1 degree every frame.
#pragma once

#include "engine/core/Behaviour.h"

class rotataion : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "rotataion"; }

 protected:
  void update() override;
};
