// Consent and splash layout (1280×720 design size). The pictures come from the shipped files; everything
// that must be read or pressed is drawn by the UI over them, and the bottom strip stays free for the banner.
#include "scenes/ConsentScene.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "promo/AGameUtils.h"
#include "promo/AdsConsentFirstController.h"
#include "promo/BrindleAds.h"
#include "promo/GameId.h"
#include "promo/Privacy_PolicyUIText.h"
#include "scenes/MenuArtCover.h"
#include "scenes/UiKit.h"

namespace {
using eng::Icon;
using eng::Object;
using BrindleAdSdk::AdsConsentFirstController;
namespace color = ui::color;

// A full-screen panel whose own image shows a shipped picture once it has loaded. The panel covers the
// screen at the picture's proportions, so a screen of another shape crops the picture instead of
// stretching it; what is drawn on it sits at its centre and so stays on the screen.
Object* picturePanel(Object* root, const char* name) {
  Object* p = ui::fill(root, name);
  p->add<MenuArtCover>();
  auto* image = p->add<eng::Image>();
  image->color = {1, 1, 1, 1};
  image->setEnabled(false);
  return p;
}

void consentCard(Object* panel, AdsConsentFirstController& c, bool ticked) {
  Object* card = &ui::panel(panel, "ConsentCard", {{0.5f, 0.5f}, {0, -122}, {860, 410}}, color::Panel)->object();
  ui::label(card, "ConsentHeading", "BEFORE YOU PLAY", {{0.5f, 1}, {0, -52}, {780, 64}}, 46, color::Yellow);
  eng::Text* body = ui::label(card, "ConsentText",
                              "Stunt Drive is free thanks to adverts for our other games. Tick the box and press OK to "
                              "agree, or press NO THANKS: the adverts then use nothing about you.",
                              {{0.5f, 1}, {0, -140}, {760, 110}}, 25, color::White, false);
  body->wrap = true;
  const char* tickName = ticked ? "UntickButton" : "TickButton";
  eng::Button* box = ui::button(card, c, {tickName, "", {{0.5f, 0.5f}, {-290, -40}, {70, 70}}, ticked ? color::Green : color::White,
                                          30, ticked ? "On_Untickbutton" : "On_tickbutton", {}, ticked ? std::optional(Icon::Check) : std::nullopt});
  if (!ticked) ui::panel(&box->object(), "EmptyBox", {{0.5f, 0.5f}, {0, 0}, {46, 46}}, {0.11f, 0.15f, 0.28f, 1}, false);
  eng::Text* agree = ui::label(card, "AgreeText", "I agree to see adverts for our games", {{0.5f, 0.5f}, {50, -40}, {560, 60}}, 28,
                               color::White, false);
  agree->alignment = eng::TextAlign::MiddleLeft;
  ui::button(card, c, {ticked ? "PrivacyButtonTicked" : "PrivacyButton", "PRIVACY POLICY", {{0.5f, 0}, {-290, 70}, {262, 84}},
                       color::Slate, 24, "OnPrivacyOpen", {}, {}});
  ui::button(card, c, {ticked ? "ConsentDeclineButtonTicked" : "ConsentDeclineButton", "NO THANKS", {{0.5f, 0}, {0, 70}, {262, 84}},
                       color::Blue, 28, "OnConsentDecline", {}, {}});
  eng::Button* ok = ui::button(card, c, {ticked ? "ConsentOkButton" : "ConsentOkLocked", "OK", {{0.5f, 0}, {290, 70}, {262, 84}},
                                         color::Green, 36, "On_consentokbutton", {}, Icon::Check});
  // Until the box is ticked the OK button is shown but cannot be pressed.
  ok->interactable = ticked;
}

// Hangs from the canvas root and not from a consent card, so one policy screen serves both cards
// and doesn't depend on which of them is active.
void privacyScreen(Object* root, AdsConsentFirstController& c, BrindleAdSdk::Privacy_PolicyUIText& privacy) {
  Object* p = ui::fill(root, "PrivacyPanel");
  p->add<eng::Image>()->color = color::Shade;
  Object* card = &ui::panel(p, "PrivacyCard", {{0.5f, 0.5f}, {0, 20}, {1080, 470}}, {0.11f, 0.15f, 0.28f, 1})->object();
  ui::label(card, "PrivacyHeading", "PRIVACY POLICY", {{0.5f, 1}, {0, -50}, {800, 60}}, 44, color::Yellow);
  eng::Text* text = ui::label(card, "PrivacyText", "", {{0.5f, 0.5f}, {0, -40}, {980, 340}}, 22, color::White, false);
  text->alignment = eng::TextAlign::UpperLeft;
  text->wrap = true;
  // The label is created empty and registered with the privacy component here; this function gives
  // it no words of its own.
  privacy.privacyUI.push_back(text);
  ui::button(card, c, {"PrivacyCloseButton", "", {{1, 1}, {-50, -50}, {72, 72}}, color::Slate, 30, "OnPrivacyClose", {}, Icon::Close, true});
  // Hidden once it is fully built. The controller keeps the pointer, through which the screen can
  // be shown later.
  p->setActive(false);
  c.privacyPanel = p;
}
}  // namespace

// The controller must exist before the cards and the privacy screen, since their buttons take it
// as the target of their handlers. The splash and both consent panels are left active here and
// stored in the controller, so choosing which one shows is not done by this function.
void buildConsentScene(eng::Scene& scene) {
  // The facade first, so it has initialised the ad service before anything asks for a banner.
  auto* facade = scene.createObject("BrindleAds")->add<BrindleAdSdk::BrindleAds>();
  facade->userConsent = BrindleAdSdk::AGameUtils::USER_CONSENT;
  scene.createObject("GameId")->add<BrindleAdSdk::GameId>()->gameid = BrindleAdSdk::AGameUtils::GAME_ID;
  Object* controllerObject = scene.createObject("AdsConsentFirstController");
  auto& c = *controllerObject->add<AdsConsentFirstController>();
  auto& privacy = *controllerObject->add<BrindleAdSdk::Privacy_PolicyUIText>();

  Object* root = ui::canvas(scene, "ConsentCanvas");
  root->add<eng::Image>()->color = color::Night;

  Object* splash = picturePanel(root, "UserSplash");
  ui::label(splash, "SplashTitle", "STUNT DRIVE", {{0.5f, 0.5f}, {0, 70}, {1100, 170}}, 140, color::Yellow);
  ui::label(splash, "SplashTagline", "GET READY TO JUMP", {{0.5f, 0.5f}, {0, -50}, {900, 60}}, 38, color::White, false);
  c.UserSplash = splash;

  Object* untick = picturePanel(root, "consentad_untickpanel");
  consentCard(untick, c, false);
  c.consentad_untickpanel = untick;
  Object* tick = picturePanel(root, "consenttad_tickpanel");
  consentCard(tick, c, true);
  c.consenttad_tickpanel = tick;
  privacyScreen(root, c, privacy);
}
