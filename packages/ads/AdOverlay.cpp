// Layout on the 1280×720 design size.
#include "packages/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/image/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "packages/ads/HouseAdService.h"

namespace ads {
namespace {
using eng::Vec4;
const Vec4 kInk{0.08f, 0.10f, 0.20f, 1};
const Vec4 kCard{0.96f, 0.97f, 1.0f, 0.98f};
const Vec4 kGreen{0.25f, 0.80f, 0.35f, 1};
const Vec4 kYellow{1.0f, 0.84f, 0.20f, 1};
// Narrow enough to fit between the corner controls and their captions on the game's screens.
constexpr float kBannerWidth = 380;

// Draws the small "AD" label on an advert. It doesn't block presses, so a tap on it still reaches
// the advert underneath.
eng::Object* badge(eng::Object& parent, eng::Vec2 anchor, eng::Vec2 at) {
  eng::Object* b = eng::UiBuilder::panel(parent, {.name = "AdBadge", .place = {anchor, at, {40, 24}}, .color = kYellow,
                                                  .plain = true, .blocksPresses = false});
  eng::UiBuilder::text(*b, {.name = "AdBadgeText", .text = "AD", .place = {.stretch = true}, .fontSize = 17,
                            .color = {0.1f, 0.1f, 0.1f, 1}, .shadow = false});
  return b;
}

// The operation is named by a string, which has to match a name that the target registers in its
// bind().
eng::Button* buttonOn(eng::Object& parent, eng::Behaviour& target, const char* operation, const eng::ButtonDef& def) {
  auto* b = eng::UiBuilder::button(parent, def)->get<eng::Button>();
  b->onClick(target, operation);
  return b;
}

// An advert without an icon gives a null sprite, which also clears the picture left by the advert
// shown before it.
std::shared_ptr<eng::Sprite> spriteOf(const HouseAd& ad) { return ad.icon ? eng::Sprite::create(ad.icon) : nullptr; }
}  // namespace

// The show and hide methods use the widget pointers without checking them, so build() has to
// finish before the overlay is handed out.
AdOverlay* AdOverlay::create(eng::Scene& scene, HouseAdService& service) {
  eng::Object* root = eng::UiBuilder::canvas(scene, {.name = "AdCanvas", .sortingOrder = 100, .expand = true});
  auto* overlay = root->add<AdOverlay>();
  overlay->service_ = &service;
  overlay->build();
  return overlay;
}

// Makes the three parts once and leaves each inactive. Later calls only change texts, sprites and
// the active flag, so the pointers saved here serve for the overlay's whole life.
void AdOverlay::build() {
  eng::Object& root = object();
  // Banner strip.
  banner_ = eng::UiBuilder::panel(root, {.name = "AdBanner", .place = {{0.5f, 0}, {0, 38}, {kBannerWidth, 66}}, .color = kCard});
  buttonOn(*banner_, *this, "OnBannerTap", {.name = "AdBannerInstall", .label = "INSTALL", .place = {{1, 0.5f}, {-62, 0}, {106, 46}},
                                            .color = kGreen, .fontSize = 20});
  // The strip itself is a button too, so a tap beside INSTALL opens the same store page.
  banner_->add<eng::Button>()->onClick(*this, "OnBannerTap");
  bannerIcon_ = eng::UiBuilder::image(*banner_, {.name = "AdBannerIcon", .place = {{0, 0.5f}, {38, 0}, {52, 52}}})->get<eng::Image>();
  bannerTitle_ = eng::UiBuilder::text(*banner_, {.name = "AdBannerTitle", .place = {{0.5f, 0.5f}, {-22, 8}, {190, 30}},
                                                 .fontSize = 21, .color = kInk, .shadow = false})
                     ->get<eng::Text>();
  // One line only: a long title must not run into the line under it.
  bannerTitle_->wrap = false;
  eng::UiBuilder::text(*banner_, {.name = "AdBannerLine", .text = "Free on the store", .place = {{0.5f, 0.5f}, {-22, -15}, {190, 22}},
                                  .fontSize = 16, .color = {0.30f, 0.34f, 0.45f, 1}, .bold = false, .shadow = false});
  badge(*banner_, {0, 1}, {22, -4});
  banner_->setActive(false);

  // Interstitial: the whole screen, presses stop here.
  interstitial_ = eng::UiBuilder::panel(root, {.name = "AdInterstitial", .place = {.stretch = true}, .color = {0, 0, 0, 0.82f}, .plain = true});
  eng::Object* card = eng::UiBuilder::panel(*interstitial_, {.name = "AdInterstitialCard", .place = {{0.5f, 0.5f}, {0, 0}, {720, 500}}, .color = kCard});
  interstitialIcon_ = eng::UiBuilder::image(*card, {.name = "AdInterstitialIcon", .place = {{0.5f, 0.5f}, {0, 70}, {230, 230}}})->get<eng::Image>();
  interstitialTitle_ = eng::UiBuilder::text(*card, {.name = "AdInterstitialTitle", .place = {{0.5f, 0.5f}, {0, -82}, {640, 56}},
                                                    .fontSize = 44, .color = kInk, .shadow = false})
                           ->get<eng::Text>();
  buttonOn(*card, *this, "OnInterstitialInstall", {.name = "AdInterstitialInstall", .label = "INSTALL FREE",
                                                   .place = {{0.5f, 0}, {0, 70}, {320, 92}}, .color = kGreen, .fontSize = 34});
  badge(*card, {0, 1}, {34, -24});
  // The close button and the countdown below share one place in the card's corner.
  // showInterstitial() and update() keep just one of them active at a time.
  interstitialClose_ = &buttonOn(*card, *this, "OnInterstitialClose", {.name = "AdInterstitialClose", .icon = eng::Icon::Close,
                                                                       .place = {{1, 1}, {-38, -38}, {60, 60}}, .color = {0.32f, 0.38f, 0.52f, 1},
                                                                       .round = true})
                            ->object();
  interstitialTimer_ = eng::UiBuilder::text(*card, {.name = "AdInterstitialTimer", .place = {{1, 1}, {-38, -38}, {60, 60}},
                                                    .fontSize = 30, .color = {0.30f, 0.34f, 0.45f, 1}, .shadow = false})
                           ->get<eng::Text>();
  interstitial_->setActive(false);

  // Rewarded video: a short animated advert with a countdown and a skip button.
  rewarded_ = eng::UiBuilder::panel(root, {.name = "AdRewarded", .place = {.stretch = true}, .color = {0.05f, 0.06f, 0.13f, 1}, .plain = true});
  // The glow and the icon stretch with this group, so update() animates both by moving, sizing and
  // turning the group alone.
  rewardedArt_ = eng::UiBuilder::group(*rewarded_, "AdRewardedArt", {{0.5f, 0.5f}, {0, 60}, {300, 300}});
  eng::UiBuilder::image(*rewardedArt_, {.name = "AdRewardedGlow", .sprite = eng::UiSkin::get().knob(), .place = {.stretch = true},
                                        .color = {0.30f, 0.45f, 1.0f, 0.35f}});
  rewardedIcon_ = eng::UiBuilder::image(*rewardedArt_, {.name = "AdRewardedIcon", .place = {.stretch = true, .inset = 40}})->get<eng::Image>();
  rewardedTitle_ = eng::UiBuilder::text(*rewarded_, {.name = "AdRewardedTitle", .place = {{0.5f, 0.5f}, {0, -150}, {900, 64}},
                                                     .fontSize = 50, .color = {1, 1, 1, 1}})
                       ->get<eng::Text>();
  eng::UiBuilder::text(*rewarded_, {.name = "AdRewardedLine", .text = "Free on the store",
                                    .place = {{0.5f, 0.5f}, {0, -200}, {900, 36}}, .fontSize = 24, .color = {0.75f, 0.80f, 0.92f, 1}, .bold = false});
  rewardedCountdown_ = eng::UiBuilder::text(*rewarded_, {.name = "AdRewardedCountdown", .place = {{0.5f, 1}, {0, -50}, {600, 50}},
                                                         .fontSize = 32, .color = kYellow})
                           ->get<eng::Text>();
  rewardedProgress_ = eng::UiBuilder::slider(*rewarded_, {.name = "AdRewardedProgress", .place = {{0.5f, 0}, {0, 40}, {900, 16}},
                                                          .interactable = false, .handle = false, .fillColor = kYellow})
                          ->get<eng::Slider>();
  buttonOn(*rewarded_, *this, "OnRewardedSkip", {.name = "AdRewardedSkip", .label = "SKIP", .icon = eng::Icon::Close,
                                                 .place = {{1, 1}, {-100, -50}, {160, 64}}, .color = {0.32f, 0.38f, 0.52f, 1}, .fontSize = 24});
  badge(*rewarded_, {0, 1}, {44, -50});
  rewarded_->setActive(false);
}

// Fills the strip and places it again on each call, so one strip serves both screen edges. The
// package id is copied, so a later tap doesn't depend on the HouseAd still existing.
void AdOverlay::showBanner(const HouseAd& ad, BannerSpot spot) {
  bannerPackage_ = ad.packageId;
  bannerIcon_->sprite = spriteOf(ad);
  bannerTitle_->text = ad.title;
  auto* rt = banner_->get<eng::RectTransform>();
  // Every spot other than Top lands at the bottom. HouseAdService::showBanner() turns
  // BannerSpot::None away before it gets here.
  const bool top = spot == BannerSpot::Top;
  rt->place({0.5f, top ? 1.0f : 0.0f}, {0, top ? -38.0f : 38.0f}, {kBannerWidth, 66});
  banner_->setActive(true);
}

void AdOverlay::hideBanner() { banner_->setActive(false); }

void AdOverlay::showInterstitial(const HouseAd& ad, float closeDelay) {
  interstitialPackage_ = ad.packageId;
  interstitialIcon_->sprite = spriteOf(ad);
  interstitialTitle_->text = ad.title;
  // A delay of 2.4 s hides the close button and shows "3"; a delay of 0 or less shows the button
  // at once and no countdown.
  closeIn_ = closeDelay;
  interstitialClose_->setActive(closeIn_ <= 0);
  interstitialTimer_->text = std::to_string(int(std::ceil(closeIn_)));
  interstitialTimer_->object().setActive(closeIn_ > 0);
  interstitial_->setActive(true);
}

void AdOverlay::showRewarded(const HouseAd& ad, float seconds) {
  rewardedIcon_->sprite = spriteOf(ad);
  rewardedTitle_->text = ad.title;
  // The minimum of 0.1 s keeps the division by rewardLength_ in update() away from zero, even for
  // a zero or negative setting.
  rewardLength_ = std::max(0.1f, seconds);
  rewardElapsed_ = 0;
  rewarded_->setActive(true);
  // Run at once so that the progress bar and countdown don't appear with the last advert's values.
  // This counts the current frame's time as played, and a very short advert can even end inside
  // this call.
  update();
}

bool AdOverlay::interstitialShown() const { return interstitial_->activeSelf(); }

// Looks the overlay up in the scene, so callers need no ad service. A scene that never had an
// overlay answers false.
bool AdOverlay::fullScreenAdvertIn(const eng::Scene& scene) {
  const AdOverlay* o = scene.findFirst<AdOverlay>();
  return o && (o->interstitialShown() || o->rewardedShown());
}
bool AdOverlay::rewardedShown() const { return rewarded_->activeSelf(); }

void AdOverlay::update() {
  const float dt = engine().time().unscaledDeltaTime();
  // Once closeIn_ reaches zero this block stops running, and the close button stays until the
  // advert is closed.
  if (interstitial_->activeSelf() && closeIn_ > 0) {
    closeIn_ -= dt;
    // Rounds up to whole seconds. Taking off a thousandth first stops a tiny remainder from adding
    // a second: 2.0004 shows "2", not "3". The minimum of 1 avoids a "0" in the frame where the
    // wait ends.
    interstitialTimer_->text = std::to_string(std::max(1, int(std::ceil(closeIn_ - 1e-3f))));
    if (closeIn_ <= 0) {
      interstitialClose_->setActive(true);
      interstitialTimer_->object().setActive(false);
    }
  }
  if (rewarded_->activeSelf()) {
    rewardElapsed_ += dt;
    const float left = rewardLength_ - rewardElapsed_;
    // The advert's art bobs and breathes while it plays.
    const float t = rewardElapsed_;
    // Position, size and angle are worked out afresh from the elapsed time, not added up, so they
    // can't drift and each advert starts from rest. The height swings between 46 and 74 around the
    // 60 set in build(), the size between 282 and 318, and the angle 6 degrees either way.
    auto* rt = rewardedArt_->get<eng::RectTransform>();
    rt->anchoredPosition = {0, 60 + 14 * std::sin(t * 3.1f)};
    const float s = 300 * (1 + 0.06f * std::sin(t * 5.3f));
    rt->sizeDelta = {s, s};
    rewardedArt_->transform().setLocalEulerAngles({0, 0, 6 * std::sin(t * 2.2f)});
    // The last frame usually runs past the end, for example 5.01 s of 5, so the fraction is
    // clamped to 1.
    rewardedProgress_->setValue(std::clamp(rewardElapsed_ / rewardLength_, 0.0f, 1.0f));
    rewardedCountdown_->text = "REWARD IN " + std::to_string(std::max(1, int(std::ceil(left - 1e-3f))));
    // Kept as the last step: it runs the game's callback, which may start another rewarded video
    // and reset the values used above.
    if (left <= 0) endRewarded(true);
  }
}

// The part is hidden before the service is told. The callback may ask for another video, and
// showRewardedVideo() refuses while rewardedShown() is true.
void AdOverlay::endRewarded(bool completed) {
  rewarded_->setActive(false);
  if (service_) service_->finishRewarded(completed ? RewardOutcome::Completed : RewardOutcome::Skipped);
}

// The id is empty until a first banner has been shown. The banner stays up after the tap.
void AdOverlay::OnBannerTap() {
  if (service_ && !bannerPackage_.empty()) service_->openStorePage(bannerPackage_);
}
// Installing also closes the advert, even while the close button is still waiting for its delay.
void AdOverlay::OnInterstitialInstall() {
  if (service_ && !interstitialPackage_.empty()) service_->openStorePage(interstitialPackage_);
  interstitial_->setActive(false);
}
void AdOverlay::OnInterstitialClose() { interstitial_->setActive(false); }
// The check keeps a skip that arrives after the video has ended from reporting a second outcome.
void AdOverlay::OnRewardedSkip() {
  if (rewarded_->activeSelf()) endRewarded(false);
}

// While the interstitial's close button is hidden, the press has no effect on it.
// HouseAdService::beginFrame() has taken the key by then, so it is used up either way.
void AdOverlay::back() {
  if (interstitial_->activeSelf() && interstitialClose_->activeSelf()) OnInterstitialClose();
  else if (rewarded_->activeSelf()) OnRewardedSkip();
}

// buttonOn() passes these names as strings in build(); a button whose name is not listed here has
// no operation to reach.
void AdOverlay::bind(eng::Bindings& b) {
  b.op("OnBannerTap", &AdOverlay::OnBannerTap)
      .op("OnInterstitialInstall", &AdOverlay::OnInterstitialInstall)
      .op("OnInterstitialClose", &AdOverlay::OnInterstitialClose)
      .op("OnRewardedSkip", &AdOverlay::OnRewardedSkip);
}

// adCard() fills in both fields when it makes the card. Without a service a tap does nothing.
void HouseAdView::OnAdTap() {
  if (service) service->openStorePage(packageId);
}

}  // namespace ads
