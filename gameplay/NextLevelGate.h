// Keeps the level-complete panel's next-level button away when there is no next level to play.
#pragma once

#include "engine/core/Behaviour.h"

namespace eng {
class Object;
}

class NextLevelGate : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "NextLevelGate"; }

  /// The button that plays the stored level.
  eng::Object* nextButton = nullptr;
  /// Shown in its place after a mode's last level.
  eng::Object* allDoneNote = nullptr;

 protected:
  void onEnable() override;
  void update() override;

 private:
  void refresh();
};
