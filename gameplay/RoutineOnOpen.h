// Starts a named routine of another behaviour when the scene opens (for overlays that must hide again).
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

class RoutineOnOpen : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "RoutineOnOpen"; }

  eng::Behaviour* target = nullptr;
  std::string routine;

 protected:
  void start() override;
};
