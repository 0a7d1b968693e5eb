// The escape key (a phone's back button) in the gameplay scene: it closes the topmost panel or screen
// and never opens one beneath another.
#pragma once

#include "engine/core/Behaviour.h"

class MAPlayUI;

class PauseKey : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "PauseKey"; }
  MAPlayUI* controller = nullptr;
  /// The level-complete panel (the finish shows it; the controller holds no reference to it).
  eng::Object* completePanel = nullptr;

  /// What one press does, topmost first: the fail or level-complete panel leaves for the level list;
  /// the pause panel resumes; an open settings drawer closes; the showroom leaves for the level list;
  /// the driving controls pause. With none of them up (the seconds between a hazard and the fail
  /// panel, the finish) it does nothing.
  void back();

 protected:
  void update() override;
};
