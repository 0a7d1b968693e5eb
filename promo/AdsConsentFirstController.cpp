/*
 * Asks for advertising consent on the first scene, then holds a splash picture and loads the main
 * menu. start picks the path: with no answer kept, it loads the pictures and shows the question
 * once its picture is ready; otherwise it goes straight to the splash. Accepting and declining
 * both lead to WaitForMainMenu, and waiting_ keeps the question from reappearing after that. The
 * answer lives in two places, the consent key and the ad package's own record, which accept and
 * withdraw change together.
 */
#include "promo/AdsConsentFirstController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "packages/ads/ConsentRecord.h"
#include "promo/BrindleAds.h"
#include "promo/PictureLoad.h"
#include "promo/PromoFiles.h"

namespace BrindleAdSdk {
namespace {
void show(eng::Object* o, bool on) {
  if (o) o->setActive(on);
}
}  // namespace

void AdsConsentFirstController::start() {
  imagePath1 = PromoFiles::address(engine(), PromoFiles::ConsentS1);
  imagePath2 = PromoFiles::address(engine(), PromoFiles::ConsentS2);
  const std::string splash = PromoFiles::address(engine(), PromoFiles::UserSplash);
  if (!answered()) {
    startRoutine(loadPicture(engine(), splash, UserSplash));
    show(UserSplash, false);
    show(consentad_untickpanel, false);
    show(consenttad_tickpanel, false);
    // Only this picture is given consentPictureShown_, the flag ShowConsentWhenLoaded waits for;
    // the ticked panel's picture may arrive later without holding up the question.
    startRoutine(loadPicture(engine(), imagePath1, consentad_untickpanel, &consentPictureShown_));
    startRoutine(loadPicture(engine(), imagePath2, consenttad_tickpanel));
    startRoutine(ShowConsentWhenLoaded());
  } else {
    show(consentad_untickpanel, false);
    startRoutine(loadPicture(engine(), splash, UserSplash));
    startRoutine(WaitForMainMenu());
  }
}

eng::Routine AdsConsentFirstController::ShowConsentWhenLoaded() {
  co_await eng::WaitUntil([this] { return consentPictureShown_; });
  // Both conditions are tested again after the wait, since an answer or the splash hold may have
  // come while the picture was loading.
  if (!answered() && !waiting_) show(consentad_untickpanel, true);
}

void AdsConsentFirstController::On_tickbutton() {
  show(consenttad_tickpanel, true);
  show(consentad_untickpanel, false);
}

void AdsConsentFirstController::On_Untickbutton() {
  show(consentad_untickpanel, true);
  show(consenttad_tickpanel, false);
}

void AdsConsentFirstController::On_consentokbutton() {
  show(UserSplash, true);
  show(consentad_untickpanel, false);
  show(consenttad_tickpanel, false);
  accept(engine());
  // Once the hold is running, another press records the answer again but starts no second scene
  // load.
  if (!waiting_) startRoutine(WaitForMainMenu());
}

void AdsConsentFirstController::OnConsentDecline() {
  show(UserSplash, true);
  show(consentad_untickpanel, false);
  show(consenttad_tickpanel, false);
  // "ConsentAd" stays 0: it records an acceptance only. The kept answer spares the player the question.
  ads::answerConsent(engine(), ads::ConsentAnswer::Declined);
  if (!waiting_) startRoutine(WaitForMainMenu());
}

// Either record is enough. After a decline the consent key is still 0, but the kept answer is
// Declined, so the question isn't repeated; accepted looks at the key alone and gives false.
bool AdsConsentFirstController::answered() const {
  return engine().store().getInt(kConsentKey) != 0 || ads::storedConsent(engine().store()) != ads::ConsentAnswer::Unanswered;
}

// Both records must be cleared: answered would stay true if either one remained.
void AdsConsentFirstController::withdraw(eng::Engine& engine) {
  engine.store().setInt(kConsentKey, 0);
  // With the kept answer gone too, the next start asks again.
  ads::answerConsent(engine, ads::ConsentAnswer::Unanswered);
}

void AdsConsentFirstController::accept(eng::Engine& engine) {
  engine.store().setInt(kConsentKey, 1);
  ads::answerConsent(engine, ads::ConsentAnswer::Given);
}

bool AdsConsentFirstController::accepted(eng::Engine& engine) { return engine.store().getInt(kConsentKey) != 0; }

// These two change the stored answer only; they move no panels and don't start the splash hold,
// unlike On_consentokbutton.
void AdsConsentFirstController::On_withdraw() { withdraw(engine()); }
void AdsConsentFirstController::On_consentokMainbutton() { accept(engine()); }

void AdsConsentFirstController::OnPrivacyOpen() { show(privacyPanel, true); }
void AdsConsentFirstController::OnPrivacyClose() { show(privacyPanel, false); }

// Hides the privacy and consent panels first, so that only the splash stays up during the hold. A
// missing ad facade costs the banner and a log line, but the menu still opens.
eng::Routine AdsConsentFirstController::WaitForMainMenu() {
  waiting_ = true;
  show(privacyPanel, false);
  show(UserSplash, true);
  show(consentad_untickpanel, false);
  show(consenttad_tickpanel, false);
  if (BrindleAds* f = BrindleAds::Instance(engine())) f->ShowSmartBanner(0);
  else eng::logError("Pre Splash Screen Fail ShowBigBannerTopLeft");
  co_await eng::WaitSeconds(splashSeconds);
  // Build index 1 is the main menu, the same value as SceneNames::MainMenuIndex; reordering the
  // scenes means changing both.
  engine().loadScene(1);
}

void AdsConsentFirstController::bind(eng::Bindings& b) {
  b.op("On_tickbutton", &AdsConsentFirstController::On_tickbutton)
      .op("On_Untickbutton", &AdsConsentFirstController::On_Untickbutton)
      .op("On_consentokbutton", &AdsConsentFirstController::On_consentokbutton)
      .op("On_withdraw", &AdsConsentFirstController::On_withdraw)
      .op("OnConsentDecline", &AdsConsentFirstController::OnConsentDecline)
      .op("On_consentokMainbutton", &AdsConsentFirstController::On_consentokMainbutton)
      .op("OnPrivacyOpen", &AdsConsentFirstController::OnPrivacyOpen)
      .op("OnPrivacyClose", &AdsConsentFirstController::OnPrivacyClose);
}

}  // namespace BrindleAdSdk
