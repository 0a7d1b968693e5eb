/*
 * Gives the game one entry point to the installed ad-mediation service and keeps ad failures from
 * reaching callers. The first live facade becomes the shared instance, initialises the service as
 * it wakes, and serves requests until it is destroyed. Each request runs through guarded, which
 * turns a standard exception, including the one for a missing service, into a log line. Callers
 * therefore get no error back, except that queries answer false and a rewarded video that could
 * not be requested reports NotAvailable.
 */
#include "promo/BrindleAds.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/net/AddressOpener.h"
#include "packages/ads/AdServiceModule.h"

namespace BrindleAdSdk {

BrindleAds* BrindleAds::Instance(eng::Engine& engine) {
  if (_instance) return _instance;
  // Reached when a component asks before any facade has woken: the scene is searched and the find
  // is cached, skipping destroyed objects and facades already marked as duplicates.
  if (eng::Scene* scene = engine.currentScene())
    for (auto& o : scene->objects())
      if (!o->isDestroyed())
        if (auto* f = o->get<BrindleAds>(); f && !f->duplicate_) return _instance = f;
  return nullptr;
}

BrindleAds* requireFacade(eng::Engine& engine, const char* request) {
  BrindleAds* f = BrindleAds::Instance(engine);
  if (!f) eng::logError(std::string("promo: ") + request + " failed: no BrindleAds in the scene");
  return f;
}

void BrindleAds::awake() {
  // Instance may have cached this very facade before it woke, so being the instance already does
  // not make it a duplicate, and it still goes on to initialise.
  if (_instance && _instance != this) {
    duplicate_ = true;
    // The whole object goes, not just this component. The mark is set first so that Instance does
    // not pick this facade in the meantime.
    scene().destroy(&object());
    return;
  }
  _instance = this;
  // Here rather than before the first frame: placements ask for adverts as their objects are enabled, in
  // the same pass, and the service must be initialised (and its old banner gone) before they do.
  eng::logInfo("BrindleAds: initialising the ad service");
  initializeAds();
}

void BrindleAds::onDestroy() {
  // A duplicate being destroyed must not clear the pointer to the facade that stays.
  if (_instance == this) _instance = nullptr;
}

ads::AdMediation& BrindleAds::service() {
  ads::AdMediation* s = engine().module<ads::AdServiceModule>().service();
  // Callers stay inside guarded, so this throw ends as a log line naming the request.
  if (!s) throw std::runtime_error("no ad-mediation service installed");
  return *s;
}

// Runs fn before returning, which is why the lambdas can capture locals by reference. Only
// exceptions derived from std::exception are caught; others pass through.
template <class Fn>
void BrindleAds::guarded(const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    eng::logError(std::string("BrindleAds ") + what + ": " + e.what());
  }
}

void BrindleAds::initializeAds() {
  guarded("initializeAds", [&] {
    service().initialize(userConsent);
    // Has a guard of its own, so a failure here is logged as HideBanner. It is skipped if
    // initialize throws.
    HideBanner();
  });
}

void BrindleAds::ShowSmartBanner(int i) {
  guarded("ShowSmartBanner", [&] {
    // The old banner is taken down before the new placement is asked for, so if showBanner fails
    // the screen is left without one.
    service().hideBanner();
    eng::logInfo("ShowSmartBanner");
    service().showBanner(i);
  });
}

void BrindleAds::HideBanner() {
  guarded("HideBanner", [&] {
    eng::logInfo("HideBanner");
    service().hideBanner();
  });
}

void BrindleAds::ShowInterstitial(int i) {
  guarded("ShowInterstitial", [&] {
    eng::logInfo("ShowInterstitial");
    service().showInterstitial(i);
  });
}

void BrindleAds::ShowNativeAd(eng::Object& panel, int i) {
  guarded("ShowNativeAd", [&] {
    eng::logInfo("ShowNativeAd");
    service().showNativeAd(panel, i);
  });
}

void BrindleAds::HideNativeAd(int i) {
  guarded("HideNativeAd", [&] {
    eng::logInfo("HideNativeAd");
    service().hideNativeAd(i);
  });
}

void BrindleAds::RateUs() {
  guarded("RateUs", [&] {
    // The address comes from the ad service, not from the store-link settings or AGameUtils.
    engine().module<eng::AddressOpener>().open(service().rateUsAddress());
    eng::logInfo("RateUs");
  });
}

void BrindleAds::MoreApps() {
  guarded("MoreApps", [&] {
    eng::logInfo("MoreApps");
    engine().module<eng::AddressOpener>().open(service().moreAppsAddress());
  });
}

void BrindleAds::ShowAdIcon(eng::Object& icon, int i) {
  guarded("ShowAdIcon", [&] {
    eng::logInfo("ShowAdIcon");
    service().showIconAd(icon, i);
  });
}

void BrindleAds::HideAdIcon(eng::Object& icon, int i) {
  guarded("HideAdIcon", [&] {
    eng::logInfo("HideAdIcon");
    service().hideIconAd(icon, i);
  });
}

// Makes the same service call as ShowAdIcon; only the log text differs.
void BrindleAds::MoreAppsShowAdIcon(eng::Object& icon, int i) {
  guarded("MoreAppsShowAdIcon", [&] {
    eng::logInfo("MoreAppsShowAdIcon");
    service().showIconAd(icon, i);
  });
}

void BrindleAds::MoreAppsHideAdIcon(eng::Object& icon, int i) {
  guarded("MoreAppsHideAdIcon", [&] {
    eng::logInfo("MoreAppsHideAdIcon");
    service().hideIconAd(icon, i);
  });
}

void BrindleAds::ShowRewardedVideo(int i, std::function<void(ads::RewardOutcome)> done) {
  bool asked = false;
  guarded("ShowRewardedVideo", [&] {
    eng::logInfo("ShowRewardedVideo");
    ads::AdMediation& s = service();
    // Set once a service is found but before the call, since from then on the service holds the
    // callback and may already have used it.
    asked = true;
    s.showRewardedVideo(i, done);
  });
  // Answers only when no service was reached. If showRewardedVideo itself throws, nothing is
  // reported here, so the callback cannot be answered twice.
  if (!asked && done) done(ads::RewardOutcome::NotAvailable);
}

void BrindleAds::LoadRewardedVideo(int i) {
  guarded("LoadRewardedVideo", [&] { service().loadRewardedVideo(i); });
}

bool BrindleAds::IsRewardedVideoAvailable(int i) {
  // Stays false if the query throws, so a missing service reads as no video available.
  bool yes = false;
  guarded("IsRewardedVideoAvailable", [&] { yes = service().isRewardedVideoAvailable(i); });
  return yes;
}

bool BrindleAds::IsHideAds() {
  // A failed query likewise reads as false, meaning adverts are not hidden.
  bool yes = false;
  guarded("IsHideAds", [&] { yes = service().hideAds(); });
  return yes;
}

void BrindleAds::bind(eng::Bindings& b) {
  b.op("RateUs", &BrindleAds::RateUs).op("MoreApps", &BrindleAds::MoreApps).op("HideBanner", &BrindleAds::HideBanner)
      .op("ShowSmartBanner", &BrindleAds::ShowSmartBanner).op("ShowInterstitial", &BrindleAds::ShowInterstitial);
}

}  // namespace BrindleAdSdk
