// Placement indexes are configured in data/ads/ads.ini. Placements sit on child objects made after the
// facade, so the facade has initialised the service before their objects are first enabled; a child is
// enabled and disabled with its screen.
#include "scenes/AdPlacements.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "gameplay/MAPlayUI.h"
#include "progress/LGENQ.h"
#include "promo/AGameUtils.h"
#include "promo/AdPlacementComponents.h"
#include "promo/BrindleAds.h"
#include "promo/GameId.h"
#include "promo/Korvexlocal.h"
#include "promo/LoadAdIcon.h"
#include "promo/MiniADdIcon_script.h"
#include "promo/RewardedVideoButton.h"
#include "promo/StoreButtons.h"
#include "scenes/UiKit.h"

#include <tuple>

namespace {
using eng::Icon;
using eng::Object;
using namespace BrindleAdSdk;
namespace color = ui::color;

void facade(eng::Scene& scene) {
  scene.createObject("BrindleAds")->add<BrindleAds>()->userConsent = AGameUtils::USER_CONSENT;
  scene.createObject("GameId")->add<GameId>()->gameid = AGameUtils::GAME_ID;
}

// An invisible child that follows its screen's activation and carries the screen's placement.
template <class T>
T* placement(Object* screen) {
  return screen->scene().createObject(screen->name() + "Ads", screen)->add<T>();
}

// The cross-promotion icon with its carousel child and its close control.
void crossPromotion(Object* parent, const ui::Place& at) {
  Object* frame = ui::node(parent, "CrossPromo", at);
  Object* icon = eng::UiBuilder::image(*frame, {.name = "MiniAdIcon", .place = {.stretch = true}, .raycastTarget = true});
  auto* script = icon->add<MiniADdIcon_script>();
  script->switchadicon = true;
  icon->add<eng::Button>()->onClick(*script, "OnMiniaddicon");
  // The next app waits beside the icon and slides in with it.
  eng::UiBuilder::image(*icon, {.name = "MiniAdNext", .place = {{1.5f, 0.5f}, {0, 0}, at.size}});
  Object* close = eng::UiBuilder::button(*icon, {.name = "MiniAdClose", .icon = Icon::Close, .place = {{1, 1}, {-6, -6}, {38, 38}},
                                                 .color = color::Slate, .round = true});
  close->get<eng::Button>()->onClick(*script, "OnCrossbtn");
  Object* badge = &ui::panel(icon, "MiniAdBadge", {{0.5f, 0}, {0, 4}, {96, 30}}, color::Yellow)->object();
  ui::label(badge, "MiniAdBadgeText", "TRY IT", {{0.5f, 0.5f}, {0, 1}, {96, 28}}, 18, {0.1f, 0.1f, 0.1f, 1}, true);
}

void linkButton(Object* parent, eng::Behaviour& target, const char* name, const char* caption, const char* face,
                const ui::Place& at, const char* operation) {
  eng::Button* b = ui::button(parent, target, {name, face, at, color::Purple, 44, operation, {}, {}, true});
  ui::label(&b->object(), "Caption", caption, {{0.5f, 0}, {0, -18}, {200, 30}}, 20, color::White, false);
}
}  // namespace

void attachMenuAds(eng::Scene& scene, Object& canvas, LGENQ& menu) {
  facade(scene);
  auto* startup = scene.createObject("Korvexlocal")->add<Korvexlocal>();
  if (Object* tip = menu.LoadingPanel ? menu.LoadingPanel->findChild("LoadingTip") : nullptr) startup->loadingText = tip->get<eng::Text>();
  scene.createObject("LoadAdIcon")->add<LoadAdIcon>();

  placement<BackToMainMenuAd>(menu.MainPanel)->sceneIndex = 1;
  placement<SelectionSceneAds>(menu.modeSelection)->sceneIndex = 2;
  for (Object* list : {menu.Ramptrack, menu.Impossibletrack, menu.DeathTrack}) placement<ShowSmartBanner>(list)->sceneIndex = 3;
  placement<PrivacyPolicyAd>(menu.QuitPanel)->sceneIndex = 1;
  // Just under the dialog, so it stays with it on a taller screen.
  Object* dialog = menu.QuitPanel->findChild("QuitDialog");
  Object* card = dialog ? ui::node(dialog, "NativeAdCard", {{0.5f, 0}, {0, -82}, {660, 116}})
                        : ui::node(menu.QuitPanel, "NativeAdCard", {{0.5f, 0}, {0, 78}, {660, 116}});
  card->add<BrindleNativeAd>()->sceneIndex = 4;
  placement<LoadingAd>(menu.LoadingPanel)->sceneIndex = 5;

  crossPromotion(menu.MainPanel, {{0, 0.5f}, {120, -10}, {140, 140}});
  auto* links = canvas.scene().createObject("StoreLinkActions", &canvas)->add<StoreLinkActions>();
  linkButton(menu.MainPanel, *links, "FeedbackButton", "FEEDBACK", "@", {{0, 1}, {72, -64}, {88, 88}}, "SendFeedbackMail");
}

void attachGamePlayAds(eng::Scene& scene, Object& canvas, MAPlayUI& c) {
  facade(scene);
  Object* showroom = c.CarSelectionPanel;
  Object* iconHost = ui::node(showroom, "ShowroomAdIcon", {{0, 1}, {78, -78}, {112, 112}});
  iconHost->add<BrindleIconAd>()->sceneIndex = 11;

  // The reward: the video first, rewardvido only for a video watched to the end.
  auto* reward = canvas.scene().createObject("RewardedVideo", &canvas)->add<RewardedVideoButton>();
  reward->target = &c;
  reward->sceneIndex = 12;
  ui::button(showroom, *reward, {"RewardVideoButton", "+2000", {{0, 0}, {150, 92}, {240, 100}}, color::Purple, 36, "OnRewardButton", {}, Icon::Play});

  auto* pause = placement<PanelAds>(c.PausePanel);
  pause->PanelAdsIndex = 6;
  pause->SmartBannerIndex = 7;
  auto* fail = placement<PanelAds>(c.FailPanel);
  fail->PanelAdsIndex = 8;
  fail->SmartBannerIndex = 7;
  if (Object* complete = canvas.findChild("CompletePanel")) {
    auto* done = placement<PanelAds>(complete);
    done->PanelAdsIndex = 9;
    done->SmartBannerIndex = 7;
    // A promoted app above the dialog; the swap re-shows the icon now and then, so it picks another app.
    Object* swap = ui::node(complete, "CompletePromo", {{0.5f, 1}, {0, -88}, {112, 112}});
    swap->add<SwapIcon>();
    Object* icon = eng::UiBuilder::image(*swap, {.name = "CompleteMiniAdIcon", .place = {.stretch = true}, .raycastTarget = true});
    auto* script = icon->add<MiniADdIcon_script>();
    icon->add<eng::Button>()->onClick(*script, "OnMiniaddicon");
  }
  // Rate and more-games links under the cash badge; the components add the facade's links to their buttons.
  for (auto [name, caption, icon, y, rate] : {std::tuple{"RateUsAdButton", "RATE US", Icon::Star, -150.0f, true},
                                              std::tuple{"MoreGamesAdButton", "MORE GAMES", Icon::GamePad, -236.0f, false}}) {
    Object* b = eng::UiBuilder::button(*showroom, {.name = name, .icon = icon, .place = {{1, 1}, {-74, y}, {76, 76}},
                                                   .color = color::Purple, .round = true});
    eng::Text* label = ui::label(showroom, std::string(name) + "Caption", caption, {{1, 1}, {-200, y}, {160, 30}}, 20, color::White);
    label->alignment = eng::TextAlign::MiddleRight;
    if (rate) b->add<RateUS>();
    else b->add<MoreGames>();
  }
  placement<LoadingAd>(c.addloading)->sceneIndex = 10;
  (void)scene;
}
