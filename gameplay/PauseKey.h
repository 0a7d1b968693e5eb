// The escape key (and a phone's back button) pauses a run, and resumes it from the pause panel.
#pragma once

#include "engine/core/Behaviour.h"

class MAPlayUI;

class PauseKey : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "PauseKey"; }
  MAPlayUI* controller = nullptr;

 protected:
  void update() override;
};
