// The one facade through which scenes ask the ad-mediation service for adverts. Each request is logged and
// runs inside an error guard: a failure is logged at error level and the caller goes on.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "packages/ads/AdMediation.h"

namespace BrindleAdSdk {

class BrindleAds : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "BrindleAds"; }

  /// Consent flag handed to the service at start (scene data).
  bool userConsent = true;

  /// The live facade: the recorded one, else one found in the current scene; null when there is none.
  static BrindleAds* Instance(eng::Engine& engine);

  void initializeAds();
  void ShowSmartBanner(int Scene_Index);
  void HideBanner();
  void ShowInterstitial(int Scene_Index);
  void ShowNativeAd(eng::Object& nativePanel, int Scene_Index);
  void HideNativeAd(int Scene_Index);
  void RateUs();
  void MoreApps();
  void ShowAdIcon(eng::Object& adIcon, int Scene_Index);
  void HideAdIcon(eng::Object& adIcon, int Scene_Index);
  void MoreAppsShowAdIcon(eng::Object& adIcon, int Scene_Index);
  void MoreAppsHideAdIcon(eng::Object& adIcon, int Scene_Index);
  /// Plays the placement's rewarded video; done hears how it ended (our addition: the reward button pays
  /// only for a video watched to the end).
  void ShowRewardedVideo(int Scene_Index, std::function<void(ads::RewardOutcome)> done = {});
  void LoadRewardedVideo(int Scene_Index);
  bool IsRewardedVideoAvailable(int Scene_Index);
  bool IsHideAds();

  // The service's events; none is registered with it.
  void onRewardedVideoCompleted() {}
  void onInterstitialAdShown() {}
  void onInterstitialAdClicked() {}
  void onVideoAdShown() {}
  void onVideoAdClicked() {}
  void onRewardedVideoAdShown() {}
  void onRewardedVideoAdCompleted() {}
  void onRewardedVideoAdClick() {}
  void onPopupAdShown() {}
  void onNativeAdLoaded() {}
  void onNativeAdFailedToLoad() {}
  void onInitialized() {}

  static void reset() { _instance = nullptr; }

 protected:
  void awake() override;
  void onDestroy() override;
  void bind(eng::Bindings& b) override;

 private:
  ads::AdMediation& service();
  template <class Fn>
  void guarded(const char* what, Fn&& fn);

  static inline BrindleAds* _instance = nullptr;
  bool duplicate_ = false;
};

/// The facade of the current scene, or nothing with a logged error naming the request that needed it.
BrindleAds* requireFacade(eng::Engine& engine, const char* request);

}  // namespace BrindleAdSdk
