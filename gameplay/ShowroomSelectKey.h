// Enter and the pad's south button press the showroom's SELECT while it is shown, so a retry is one press.
#pragma once

#include "engine/core/Behaviour.h"

class MAPlayUI;

class ShowroomSelectKey : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "ShowroomSelectKey"; }
  MAPlayUI* controller = nullptr;

 protected:
  void update() override;
};
