// The player's answer to the advertising-consent question, kept by the ad service in the settings store.
// The service reads it whenever it starts, so it never treats a player as consenting before the answer.
#pragma once

#include <string_view>

namespace eng {
class Engine;
class PreferencesStore;
}  // namespace eng

namespace ads {

enum class ConsentAnswer { Unanswered = 0, Given = 1, Declined = 2 };

inline constexpr std::string_view kConsentAnswerKey = "ads_consent_answer";

/// Anything but a stored 1 or 2 (absent, edited, damaged) counts as not answered.
ConsentAnswer storedConsent(const eng::PreferencesStore& store);
/// Keeps the answer and tells the installed service, which takes it from now on.
void answerConsent(eng::Engine& engine, ConsentAnswer answer);

}  // namespace ads
