// Turns a tube about its own x axis by 1 degree every frame.
#pragma once

#include "engine/core/Behaviour.h"

class TubeRotation : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "TubeRotation"; }
  eng::Object* Tube = nullptr;

 protected:
  void update() override;
};
