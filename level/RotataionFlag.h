// Turns a flag about its own y axis by -2 degrees every frame.
#pragma once

#include "engine/core/Behaviour.h"

class RotataionFlag : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "RotataionFlag"; }

 protected:
  void update() override;
};
