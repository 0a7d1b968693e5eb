// The first scene: asks once for consent to advertising (an acceptance stored under "ConsentAd", either
// answer kept by the ad service), then shows the splash with a banner for 6 seconds and opens build
// index 1, the main menu.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace eng {
class Engine;
}

namespace BrindleAdSdk {

class AdsConsentFirstController : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "AdsConsentFirstController"; }

  eng::Object* consentad_untickpanel = nullptr;
  eng::Object* consenttad_tickpanel = nullptr;
  eng::Object* UserSplash = nullptr;
  /// The privacy policy screen, opened from the consent panels.
  eng::Object* privacyPanel = nullptr;
  /// Seconds of game time the splash stays.
  float splashSeconds = 6;

  /// Set to 1 when the player accepts; 0 (or absent) otherwise.
  static constexpr const char* kConsentKey = "ConsentAd";
  /// Whether the player has accepted.
  static bool accepted(eng::Engine& engine);
  /// Accepting and withdrawing, wherever the player does it (the first scene, the settings drawer).
  static void accept(eng::Engine& engine);
  static void withdraw(eng::Engine& engine);

  void On_tickbutton();
  void On_Untickbutton();
  void On_consentokbutton();
  void On_withdraw();
  /// "NO THANKS": the player declines; adverts come without consent and the question is not asked again.
  void OnConsentDecline();
  void On_consentokMainbutton();
  void OnPrivacyOpen();
  void OnPrivacyClose();

 protected:
  void start() override;
  void bind(eng::Bindings& b) override;

 private:
  bool answered() const;
  eng::Routine WaitForMainMenu();
  eng::Routine ShowConsentWhenLoaded();
  std::string imagePath1, imagePath2;
  bool consentPictureShown_ = false;
  bool waiting_ = false;
};

}  // namespace BrindleAdSdk
