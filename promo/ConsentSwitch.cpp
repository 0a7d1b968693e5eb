/*
 * Flips the stored advertising consent through the controller's static functions and reads it back
 * for the caption, so the switch keeps no copy of the answer that could go stale.
 */
#include "promo/ConsentSwitch.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "promo/AdsConsentFirstController.h"

namespace BrindleAdSdk {

void ConsentSwitch::toggleConsent() {
  if (AdsConsentFirstController::accepted(engine())) AdsConsentFirstController::withdraw(engine());
  else AdsConsentFirstController::accept(engine());
  refresh();
}

void ConsentSwitch::refresh() {
  if (caption) caption->text = AdsConsentFirstController::accepted(engine()) ? "ADS CONSENT" : "NO CONSENT";
}

void ConsentSwitch::bind(eng::Bindings& b) { b.op("toggleConsent", &ConsentSwitch::toggleConsent); }

}  // namespace BrindleAdSdk
