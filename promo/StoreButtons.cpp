/*
 * Two components add a facade operation, by name, to the click of the button on their own object
 * at start; the third passes its operations straight to AGameUtils.
 */
#include "promo/StoreButtons.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "promo/AGameUtils.h"
#include "promo/BrindleAds.h"

namespace BrindleAdSdk {

void RateUS::start() {
  RateUSButton = object().get<eng::Button>();
  // With no facade or no button, the link is left off.
  if (BrindleAds* f = requireFacade(engine(), "RateUS"); f && RateUSButton) RateUSButton->onClick(*f, "RateUs");
}

void MoreGames::start() {
  MoreAppsButton = object().get<eng::Button>();
  if (BrindleAds* f = requireFacade(engine(), "MoreGames"); f && MoreAppsButton) MoreAppsButton->onClick(*f, "MoreApps");
}

void StoreLinkActions::rateUsLink() { AGameUtils::rateUsLink(engine()); }
void StoreLinkActions::moreAppsLink() { AGameUtils::moreAppsLink(engine()); }
void StoreLinkActions::SendFeedbackMail() { AGameUtils::SendFeedbackMail(engine()); }

void StoreLinkActions::bind(eng::Bindings& b) {
  // Buttons refer to these operations by string, as the menu's feedback button does with
  // SendFeedbackMail, so a rename must reach them too.
  b.op("rateUsLink", &StoreLinkActions::rateUsLink)
      .op("moreAppsLink", &StoreLinkActions::moreAppsLink)
      .op("SendFeedbackMail", &StoreLinkActions::SendFeedbackMail);
}

}  // namespace BrindleAdSdk
