/*
 * Converts between the stored number and the player's answer, and passes a new answer on to the
 * installed ad service.
 */
#include "packages/ads/ConsentRecord.h"

#include "engine/core/Engine.h"
#include "packages/ads/AdServiceModule.h"

namespace ads {

ConsentAnswer storedConsent(const eng::PreferencesStore& store) {
  const int v = store.getInt(kConsentAnswerKey);
  return v == 1 ? ConsentAnswer::Given : v == 2 ? ConsentAnswer::Declined : ConsentAnswer::Unanswered;
}

void answerConsent(eng::Engine& engine, ConsentAnswer answer) {
  // Stored first, because HouseAdService::consentChanged() reads the answer back from the store.
  engine.store().setInt(kConsentAnswerKey, int(answer));
  if (AdMediation* service = engine.module<AdServiceModule>().service()) service->consentChanged();
}

}  // namespace ads
