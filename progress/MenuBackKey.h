// The escape key (a phone's back button) in the main menu: each press goes back one screen, and on the
// main panel it asks whether to quit.
#pragma once

#include "engine/core/Behaviour.h"

class LGENQ;

class MenuBackKey : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "MenuBackKey"; }
  LGENQ* menu = nullptr;

  /// Topmost first: the quit dialog closes (as "no"); the loading panel stops and shows its level list
  /// again; a level list goes back to the mode panel; the mode panel to the main panel; the main panel
  /// opens the quit dialog.
  void back();

 protected:
  void update() override;
};
