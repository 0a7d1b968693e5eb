// Shows the menu's sound button that matches the stored setting when the menu opens.
#pragma once

#include "engine/core/Behaviour.h"

namespace eng {
class Object;
}

class SoundButtons : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "SoundButtons"; }

  /// Shown while sound is off (turns it on).
  eng::Object* soundonbtnb = nullptr;
  /// Shown while sound is on (turns it off).
  eng::Object* soundoffbtn = nullptr;

 protected:
  void start() override;
};
