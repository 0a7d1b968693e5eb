/*
 * Turns the showing, hiding and destruction of scene objects into advert requests on the
 * BrindleAds facade. Each hook looks the facade up afresh and passes on its placement index, so
 * without a facade the request is simply dropped. The components keep no advert state of their
 * own, apart from one flag shared by the back-to-menu component and the icon's refresh routine.
 */
#include "promo/AdPlacementComponents.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "promo/BrindleAds.h"

namespace BrindleAdSdk {
namespace {
// Logs an error when there is no facade; facadeIfAny below stays silent, for teardown and for the
// native and icon adverts.
BrindleAds* facade(eng::Behaviour& b, const char* request) { return requireFacade(b.engine(), request); }
BrindleAds* facadeIfAny(eng::Behaviour& b) { return BrindleAds::Instance(b.engine()); }
}  // namespace

void ShowSmartBanner::onEnable() {
  if (auto* f = facade(*this, "ShowSmartBanner")) f->ShowSmartBanner(sceneIndex);
}

void LoadingAd::onEnable() {
  if (auto* f = facade(*this, "LoadingAd")) f->ShowSmartBanner(sceneIndex);
}
void LoadingAd::onDisable() {
  if (auto* f = facade(*this, "LoadingAd")) f->HideBanner();
}
void LoadingAd::onDestroy() {
  // The facade clears its instance when it is destroyed, possibly before this object, so finding
  // none here is not reported.
  if (auto* f = facadeIfAny(*this)) f->HideBanner();
}

void SelectionSceneAds::onEnable() {
  if (auto* f = facade(*this, "SelectionSceneAds")) {
    f->ShowInterstitial(sceneIndex);
    f->ShowSmartBanner(sceneIndex);
  }
}

void PanelAds::onEnable() {
  if (auto* f = facade(*this, "PanelAds")) {
    f->ShowSmartBanner(PanelAdsIndex);
    f->ShowInterstitial(PanelAdsIndex);
  }
}
void PanelAds::onDisable() {
  if (auto* f = facade(*this, "PanelAds")) f->ShowSmartBanner(SmartBannerIndex);
}

void BackToMainMenuAd::onEnable() {
  if (auto* f = facade(*this, "BackToMainMenuAd")) {
    if (isBack) f->ShowInterstitial(sceneIndex);
    f->ShowSmartBanner(sceneIndex);
  }
  // The flag is static, so it outlasts this component and a scene change. It is set even when no
  // facade was found: the first showing gets only a banner, later ones the interstitial too.
  isBack = true;
}

void PrivacyPolicyAd::onEnable() {
  // Zero is the field's default and is taken as "not set"; this only logs, and the banner is still
  // hidden.
  if (sceneIndex == 0) eng::logError("Add Scene Index in PrivacyPolicyAd");
  if (auto* f = facade(*this, "PrivacyPolicyAd")) f->HideBanner();
}
void PrivacyPolicyAd::onDisable() {
  if (auto* f = facade(*this, "PrivacyPolicyAd")) f->ShowSmartBanner(sceneIndex);
}

void BrindleNativeAd::onEnable() {
  if (auto* f = facadeIfAny(*this)) f->ShowNativeAd(object(), sceneIndex);
}
void BrindleNativeAd::onDisable() {
  if (auto* f = facadeIfAny(*this)) f->HideNativeAd(sceneIndex);
}

void BrindleIconAd::onEnable() {
  if (auto* f = facadeIfAny(*this)) f->ShowAdIcon(object(), sceneIndex);
  // Started by name so that onDisable can stop it by the same name, which bind registers.
  startRoutine("IconLoop");
}
void BrindleIconAd::onDisable() {
  if (auto* f = facadeIfAny(*this)) f->HideAdIcon(object(), sceneIndex);
  stopRoutine("IconLoop");
}
void BrindleIconAd::onDestroy() {
  if (auto* f = facadeIfAny(*this)) f->HideAdIcon(object(), sceneIndex);
}

eng::Routine BrindleIconAd::IconLoop() {
  for (;;) {
    co_await eng::WaitSeconds(8);
    // With the icon shown at 0 s, it is hidden at 8 s and shown again at 8.5 s. The facade is
    // looked up after each wait because it may have gone meanwhile.
    if (auto* f = facadeIfAny(*this)) f->HideAdIcon(object(), sceneIndex);
    co_await eng::WaitSeconds(0.5f);
    if (auto* f = facadeIfAny(*this)) f->ShowAdIcon(object(), sceneIndex);
  }
}

void BrindleIconAd::bind(eng::Bindings& b) { b.routine("IconLoop", &BrindleIconAd::IconLoop); }

}  // namespace BrindleAdSdk
