// Turns a tube about its own z axis by 1 degree every frame.
#pragma once

#include "engine/core/Behaviour.h"

class TubeRotation1 : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "TubeRotation1"; }
  eng::Object* Tube = nullptr;

 protected:
  void update() override;
};
