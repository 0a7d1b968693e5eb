/*
 * Answers the game's ad requests with house adverts: each request is checked against the settings,
 * takes the next advert from one shared rotation, and is drawn by an AdOverlay or as a card on a
 * game object. The overlay lives in the current scene, so it is made when first needed and
 * forgotten in sceneUnloading(). From then until beginFrame() no overlay is available, and a
 * banner or interstitial asked for is remembered and shown in the new scene. A rewarded video's
 * callback is held here until finishRewarded() calls it or a scene change drops it.
 */
#include "packages/ads/HouseAdService.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/image/Sprite.h"
#include "engine/net/AddressOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "packages/ads/AdOverlay.h"
#include "packages/ads/ConsentRecord.h"

namespace ads {
namespace {
std::string spotName(BannerSpot s) { return s == BannerSpot::Top ? "top" : s == BannerSpot::None ? "none" : "bottom"; }
std::string placementText(int p) { return "placement " + std::to_string(p); }
}  // namespace

// cap_ reads the member settings_, because the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so settings_ has to stay declared before cap_.
HouseAdService::HouseAdService(eng::Engine& engine, HouseAdSettings settings, std::vector<HouseAd> fallback)
    : engine_(engine),
      settings_(std::move(settings)),
      fallback_(std::move(fallback)),
      cap_(settings_.interstitialGrace, settings_.interstitialGap) {}

HouseAdService::~HouseAdService() = default;

// Consent needs two yeses: the caller's flag and a stored answer of Given. A true flag with no
// stored answer counts as not given. May be called again; the latest flag then replaces the
// earlier one.
void HouseAdService::initialize(bool userConsent) {
  // Kept apart from the result, so that consentChanged() can combine it with a newer answer.
  sceneConsent_ = userConsent;
  const bool consent = userConsent && storedConsent(engine_.store()) == ConsentAnswer::Given;
  eng::logInfo(std::string("ads: initialise, consent ") + (consent ? "given" : "not given") +
               (initialized_ ? " (already initialised)" : ""));
  // Set after the log line, which uses the old value to tell a repeated call from the first.
  initialized_ = true;
  consent_ = consent;
}

void HouseAdService::consentChanged() {
  // Before initialize() there is no caller's flag to combine with, and initialize() will read the
  // store itself.
  if (!initialized_) return;
  consent_ = sceneConsent_ && storedConsent(engine_.store()) == ConsentAnswer::Given;
  eng::logInfo(std::string("ads: consent now ") + (*consent_ ? "given" : "not given"));
}

// Gives adverts in turn to all formats: with three in the list the indexes run 0, 1, 2, 0. The
// pointer reaches into the list itself, so it is good only until that list is replaced. Null when
// there is nothing to show.
const HouseAd* HouseAdService::nextAd() {
  const auto& ads = inventory();
  if (ads.empty()) return nullptr;
  return &ads[rotation_++ % ads.size()];
}

// Gives the current scene's overlay, building it on first use. Null without a scene, and also
// during a scene change, when a new overlay would be built into a scene that is going away.
AdOverlay* HouseAdService::overlay() {
  eng::Scene* scene = engine_.currentScene();
  if (!scene || unloading_) return nullptr;
  if (overlayScene_ != scene || !overlay_) {
    overlay_ = AdOverlay::create(*scene, *this);
    overlayScene_ = scene;
  }
  return overlay_;
}

// A placement without a banner also takes down the one that is up, so moving to such a screen
// needs no separate hide call.
void HouseAdService::showBanner(int placement) {
  const PlacementRule rule = settings_.rule(placement);
  if (settings_.hideAds || rule.banner == BannerSpot::None) {
    eng::logInfo("ads: banner request, " + placementText(placement) + ": no banner here" +
                 (settings_.hideAds ? " (ads hidden)" : ""));
    hideBanner();
    return;
  }
  const HouseAd* ad = nextAd();
  if (!ad) {
    eng::logWarning("ads: banner request, " + placementText(placement) + ": no advert to show");
    return;
  }
  // Remembered before drawing: if no overlay is available now, beginFrame() uses these two to show
  // the banner later.
  bannerPlacement_ = placement;
  bannerAd_ = ad;
  // While a scene goes the banner is kept for the next one (see beginFrame).
  if (AdOverlay* o = overlay()) o->showBanner(*ad, rule.banner);
  eng::logInfo("ads: banner request, " + placementText(placement) + ": " + ad->packageId + " at the " +
               spotName(rule.banner));
}

void HouseAdService::hideBanner() {
  eng::logInfo("ads: hide banner");
  // Both are cleared, or beginFrame() would bring the banner back in the next scene.
  bannerPlacement_.reset();
  bannerAd_ = nullptr;
  if (overlay_ && overlayScene_ == engine_.currentScene()) overlay_->hideBanner();
}

// The cheap refusals come first, and nextAd() is asked only after them, so a refused request
// doesn't use up an advert's turn in the rotation.
void HouseAdService::showInterstitial(int placement) {
  if (settings_.hideAds || !settings_.rule(placement).interstitial) {
    eng::logInfo("ads: interstitial request, " + placementText(placement) + ": none here");
    return;
  }
  const double now = engine_.time().unscaledTime();
  if (!cap_.allows(now)) {
    eng::logInfo("ads: interstitial request, " + placementText(placement) + ": not shown (frequency cap)");
    return;
  }
  AdOverlay* o = overlay();
  // There is one slot, so a later request during the same change replaces this one. The retry goes
  // through all the checks again, including the frequency cap.
  if (!o && unloading_) {
    // Asked while scenes change: shown in the next frame, in the new scene.
    pendingInterstitial_ = placement;
    return;
  }
  // A second full-screen advert would cover or replace the first, and could cut a rewarded video
  // off from its viewer.
  if (o && (o->interstitialShown() || o->rewardedShown())) {
    eng::logInfo("ads: interstitial request, " + placementText(placement) + ": one is already up");
    return;
  }
  const HouseAd* ad = nextAd();
  if (!ad || !o) {
    eng::logWarning("ads: interstitial request, " + placementText(placement) + ": no advert to show");
    return;
  }
  o->showInterstitial(*ad, settings_.interstitialCloseDelay);
  // Reported only once the advert is really up, so refused requests don't count towards the cap.
  cap_.shown(now);
  eng::logInfo("ads: interstitial request, " + placementText(placement) + ": " + ad->packageId);
}

namespace {
// A card or icon object laid over a host: icon, title, "AD" badge; a tap opens the store page.
eng::Object* adCard(eng::Object& host, const HouseAd& ad, HouseAdService& service, bool compact) {
  // The icon form has a fully transparent panel: it shows only the picture and badge but still
  // catches taps over the whole host.
  eng::Object* card = eng::UiBuilder::panel(host, {.name = compact ? "AdIcon" : "AdNative",
                                                   .place = {.stretch = true},
                                                   .color = compact ? eng::Vec4{1, 1, 1, 0.0f}
                                                                    : eng::Vec4{0.96f, 0.97f, 1.0f, 0.98f}});
  // The view holds its own copy of the package id, so the card keeps working after the advert list
  // is replaced.
  auto* view = card->add<HouseAdView>();
  view->packageId = ad.packageId;
  view->service = &service;
  auto* button = card->add<eng::Button>();
  button->onClick(*view, "OnAdTap");
  const float side = compact ? 0 : 88;
  auto sprite = ad.icon ? eng::Sprite::create(ad.icon) : nullptr;
  if (compact) {
    eng::UiBuilder::image(*card, {.name = "AdIconImage", .sprite = sprite, .place = {.stretch = true, .inset = 4}});
  } else {
    // Half the side is added because the position is that of the centre: 16 + 44 puts it at 60 and
    // leaves a margin of 16 on the left.
    eng::UiBuilder::image(*card, {.name = "AdNativeIcon", .sprite = sprite, .place = {{0, 0.5f}, {16 + side / 2, 0}, {side, side}}});
    eng::UiBuilder::text(*card, {.name = "AdNativeTitle", .text = ad.title, .place = {{0.5f, 0.5f}, {20, 16}, {300, 40}},
                                 .fontSize = 28, .color = {0.08f, 0.10f, 0.20f, 1}, .shadow = false});
    eng::UiBuilder::text(*card, {.name = "AdNativeLine", .text = "Free on the store", .place = {{0.5f, 0.5f}, {20, -20}, {300, 30}},
                                 .fontSize = 20, .color = {0.30f, 0.34f, 0.45f, 1}, .bold = false, .shadow = false});
    eng::UiBuilder::button(*card, {.name = "AdNativeInstall", .label = "INSTALL", .place = {{1, 0.5f}, {-84, 0}, {140, 56}},
                                   .color = {0.25f, 0.80f, 0.35f, 1}, .fontSize = 24});
    // The button lies over the card and takes the press itself, so it needs the same operation.
    // The lookup name must match the one given just above.
    card->findChild("AdNativeInstall")->get<eng::Button>()->onClick(*view, "OnAdTap");
  }
  eng::Object* badge = eng::UiBuilder::panel(*card, {.name = "AdBadge", .place = {{0, 1}, {20, -12}, {36, 22}},
                                                     .color = {1.0f, 0.84f, 0.20f, 1}, .plain = true, .blocksPresses = false});
  eng::UiBuilder::text(*badge, {.name = "AdBadgeText", .text = "AD", .place = {.stretch = true}, .fontSize = 16,
                                .color = {0.1f, 0.1f, 0.1f, 1}, .shadow = false});
  return card;
}
}  // namespace

// Any card already shown for this placement is removed first, so a placement has one card at most,
// even when the panel differs.
void HouseAdService::showNativeAd(eng::Object& panel, int placement) {
  hideNativeAd(placement);
  const HouseAd* ad = settings_.hideAds ? nullptr : nextAd();
  if (!ad) {
    eng::logInfo("ads: native request, " + placementText(placement) + ": no advert to show");
    return;
  }
  // The id is kept, not a pointer: if the game destroys the panel along with the card, a later
  // hide finds no such object and does no harm.
  natives_[placement] = adCard(panel, *ad, *this, false)->id();
  eng::logInfo("ads: native request, " + placementText(placement) + ": " + ad->packageId + " in " + panel.name());
}

void HouseAdService::hideNativeAd(int placement) {
  auto it = natives_.find(placement);
  if (it == natives_.end()) return;
  eng::logInfo("ads: hide native, " + placementText(placement));
  destroyObject(it->second);
  natives_.erase(it);
}

// Icons are tracked by host object, not by placement, so one placement can serve several hosts at
// once while each host carries a single icon.
void HouseAdService::showIconAd(eng::Object& host, int placement) {
  hideIconAd(host, placement);
  const HouseAd* ad = settings_.hideAds ? nullptr : nextAd();
  if (!ad) {
    eng::logInfo("ads: icon request, " + placementText(placement) + ": no advert to show");
    return;
  }
  icons_[host.id()] = adCard(host, *ad, *this, true)->id();
  eng::logInfo("ads: icon request, " + placementText(placement) + ": " + ad->packageId + " on " + host.name());
}

// The host alone decides which icon goes; the placement is used just for the log.
void HouseAdService::hideIconAd(eng::Object& host, int placement) {
  auto it = icons_.find(host.id());
  if (it == icons_.end()) return;
  eng::logInfo("ads: remove icon, " + placementText(placement) + " from " + host.name());
  destroyObject(it->second);
  icons_.erase(it);
}

// Searches the current scene for the id and passes over objects already marked destroyed. An
// unknown id is ignored. It returns right after destroying, so the loop never continues over a
// list that may have changed.
void HouseAdService::destroyObject(unsigned id) {
  eng::Scene* scene = engine_.currentScene();
  if (!scene) return;
  for (auto& o : scene->objects())
    if (o->id() == id && !o->isDestroyed()) {
      scene->destroy(o.get());
      return;
    }
}

// House adverts are already in memory, so there is nothing to fetch: this only logs whether one
// could be shown.
void HouseAdService::loadRewardedVideo(int placement) {
  eng::logInfo("ads: load rewarded video, " + placementText(placement) +
               (inventory().empty() ? ": nothing to show" : ": ready"));
}

bool HouseAdService::isRewardedVideoAvailable(int) const { return !settings_.hideAds && !inventory().empty(); }

// When no video can play, the callback hears NotAvailable before this method returns. That
// includes a request made while another video runs, whose own callback stays in place.
void HouseAdService::showRewardedVideo(int placement, std::function<void(RewardOutcome)> done) {
  AdOverlay* o = overlay();
  const HouseAd* ad = isRewardedVideoAvailable(placement) ? nextAd() : nullptr;
  if (!ad || !o || o->rewardedShown()) {
    eng::logWarning("ads: rewarded video, " + placementText(placement) + ": not available");
    if (done) done(RewardOutcome::NotAvailable);
    return;
  }
  // Stored before the advert starts, because showRewarded() runs one update at once and may finish
  // within that call.
  rewardDone_ = std::move(done);
  o->showRewarded(*ad, settings_.rewardedSeconds);
  eng::logInfo("ads: rewarded video, " + placementText(placement) + ": " + ad->packageId + " plays");
}

// The callback is taken out and the slot cleared before it is called. It may start another video,
// which stores a new callback, and clearing the slot afterwards would lose that one.
void HouseAdService::finishRewarded(RewardOutcome outcome) {
  eng::logInfo(std::string("ads: rewarded video ") + (outcome == RewardOutcome::Completed ? "watched to the end" : "skipped"));
  auto done = std::move(rewardDone_);
  rewardDone_ = {};
  if (done) done(outcome);
}

void HouseAdService::setPromotedApps(std::vector<HouseAd> apps) {
  eng::logInfo("ads: " + std::to_string(apps.size()) + " promoted apps in the rotation");
  promoted_ = std::move(apps);
  // The new list starts from its first advert.
  rotation_ = 0;
  // The banner's advert may sit in the list just replaced, so the pointer is dropped before
  // beginFrame() can follow it. A banner on screen keeps its own texts and id.
  bannerAd_ = nullptr;
}

void HouseAdService::openStorePage(const std::string& packageId) {
  const std::string address = settings_.storePagePrefix + packageId;
  eng::logInfo("ads: advert tapped, open " + address);
  engine_.module<eng::AddressOpener>().open(address);
}

void HouseAdService::beginFrame() {
  // Comes first: overlay() returns null while this is set, and both the banner and the waiting
  // interstitial below need an overlay.
  unloading_ = false;
  // A banner stays up across a scene change, as a real banner view would.
  if (bannerPlacement_ && bannerAd_ && overlayScene_ != engine_.currentScene() && engine_.currentScene())
    if (AdOverlay* o = overlay()) o->showBanner(*bannerAd_, settings_.rule(*bannerPlacement_).banner);
  // A full-screen advert answers the back key itself: the menu or the run beneath must not go back.
  if (overlay_ && overlayScene_ == engine_.currentScene() && (overlay_->interstitialShown() || overlay_->rewardedShown()) &&
      engine_.input().takeKeyDown(eng::Key::Escape))
    overlay_->back();
  // Copied and cleared before the call, since showInterstitial() may fill the slot again.
  if (pendingInterstitial_) {
    const int placement = *pendingInterstitial_;
    pendingInterstitial_.reset();
    showInterstitial(placement);
  }
}

// The overlay and the cards go with their scene, so every pointer and id to them is dropped here.
// The banner's placement and advert are kept on purpose, for beginFrame() to restore.
void HouseAdService::sceneUnloading() {
  unloading_ = true;
  overlay_ = nullptr;
  overlayScene_ = nullptr;
  natives_.clear();
  icons_.clear();
  if (rewardDone_) eng::logInfo("ads: rewarded video cut short by a scene change; nobody is told");
  // Dropped without being called, so it can't run later in a scene that never asked for the video.
  rewardDone_ = {};
}

HouseAdService& installHouseAds(eng::Engine& engine, const std::filesystem::path& adsFolder) {
  auto service = std::make_unique<HouseAdService>(engine, HouseAdSettings::load(adsFolder / "ads.ini"),
                                                  loadFallbackAds(adsFolder));
  // Taken before the pointer is moved away. The module owns the service from then on, and the
  // reference holds until another service is installed or the module goes.
  HouseAdService& ref = *service;
  engine.module<AdServiceModule>().install(std::move(service));
  return ref;
}

}  // namespace ads
