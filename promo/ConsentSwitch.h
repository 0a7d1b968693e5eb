// The settings drawer's advertising-consent toggle: gives consent, or withdraws it (the next start then
// asks again), and shows which holds.
#pragma once

#include "engine/core/Behaviour.h"

namespace eng {
class Text;
}

namespace BrindleAdSdk {

class ConsentSwitch : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "ConsentSwitch"; }

  eng::Text* caption = nullptr;

  void toggleConsent();

 protected:
  void onEnable() override { refresh(); }
  void bind(eng::Bindings& b) override;

 private:
  void refresh();
};

}  // namespace BrindleAdSdk
