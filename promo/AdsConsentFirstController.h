// The first scene: asks once for consent to advertising (stored under "ConsentAd"), then shows the splash
// with a banner for 6 seconds and opens build index 1, the main menu.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"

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

  void On_tickbutton();
  void On_Untickbutton();
  void On_consentokbutton();
  void On_withdraw();
  void On_consentokMainbutton();
  void OnPrivacyOpen();
  void OnPrivacyClose();

 protected:
  void start() override;
  void bind(eng::Bindings& b) override;

 private:
  eng::Routine WaitForMainMenu();
  eng::Routine ShowConsentWhenLoaded();
  std::string imagePath1, imagePath2;
  bool consentPictureShown_ = false;
  bool waiting_ = false;
};

}  // namespace BrindleAdSdk
