// The first scene's behaviour: holds the title on screen for a moment, then opens the main menu.
#pragma once

#include "engine/core/Behaviour.h"

class TitleScreen : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "TitleScreen"; }

  /// How long the title stays, in seconds of game time.
  float holdSeconds = 2.0f;

  eng::Routine OpenMenu();

 protected:
  void start() override;
  void bind(eng::Bindings& b) override;
};
