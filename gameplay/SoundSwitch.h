// The settings drawer's sound toggle: it writes "sound" exactly as the menu's switch does and shows the
// stored state.
#pragma once

#include "engine/core/Behaviour.h"

namespace eng {
class Text;
}

class SoundSwitch : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "SoundSwitch"; }

  eng::Text* caption = nullptr;

  void toggleSound();

 protected:
  void onEnable() override { refresh(); }
  void bind(eng::Bindings& b) override;

 private:
  void refresh();
};
