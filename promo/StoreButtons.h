// Store-link buttons: RateUS and MoreGames add the facade's rate-us and more-apps links to their own
// button; StoreLinkActions offers the app's links (rate, more apps, feedback mail) as button operations.
#pragma once

#include "engine/core/Behaviour.h"

namespace eng {
class Button;
}

namespace BrindleAdSdk {

class RateUS : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "RateUS"; }
  eng::Button* RateUSButton = nullptr;

 protected:
  void start() override;
};

class MoreGames : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "MoreGames"; }
  eng::Button* MoreAppsButton = nullptr;

 protected:
  void start() override;
};

class StoreLinkActions : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "StoreLinkActions"; }
  void rateUsLink();
  void moreAppsLink();
  void SendFeedbackMail();

 protected:
  void bind(eng::Bindings& b) override;
};

}  // namespace BrindleAdSdk
