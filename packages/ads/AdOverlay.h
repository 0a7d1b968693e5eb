// The house service's screen layer in the current scene: a top-most canvas with the banner strip, the
// full-screen interstitial and the rewarded video. Times run on real seconds, so a paused game does not stop them.
#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "packages/ads/HouseAdSettings.h"

namespace eng {
class Object;
class Text;
class Image;
class Slider;
}  // namespace eng

namespace ads {

class HouseAdService;
struct HouseAd;

class AdOverlay : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "AdOverlay"; }

  /// Builds the canvas and its hidden parts in the scene.
  static AdOverlay* create(eng::Scene& scene, HouseAdService& service);
  /// An interstitial or a rewarded video covers this scene: what lies beneath takes no keys and draws
  /// no readouts over it.
  static bool fullScreenAdvertIn(const eng::Scene& scene);

  void showBanner(const HouseAd& ad, BannerSpot spot);
  void hideBanner();
  void showInterstitial(const HouseAd& ad, float closeDelay);
  void showRewarded(const HouseAd& ad, float seconds);
  bool interstitialShown() const;
  bool rewardedShown() const;

  void OnBannerTap();
  void OnInterstitialInstall();
  void OnInterstitialClose();
  void OnRewardedSkip();
  /// The back key on a full-screen advert: closes the interstitial once its close button shows, skips
  /// the rewarded video. The screen beneath never sees that press.
  void back();

 protected:
  void update() override;
  void bind(eng::Bindings& b) override;

 private:
  void build();
  void endRewarded(bool completed);

  HouseAdService* service_ = nullptr;
  eng::Object* banner_ = nullptr;
  eng::Image* bannerIcon_ = nullptr;
  eng::Text* bannerTitle_ = nullptr;
  eng::Object* interstitial_ = nullptr;
  eng::Image* interstitialIcon_ = nullptr;
  eng::Text* interstitialTitle_ = nullptr;
  eng::Object* interstitialClose_ = nullptr;
  eng::Text* interstitialTimer_ = nullptr;
  eng::Object* rewarded_ = nullptr;
  eng::Object* rewardedArt_ = nullptr;
  eng::Image* rewardedIcon_ = nullptr;
  eng::Text* rewardedTitle_ = nullptr;
  eng::Text* rewardedCountdown_ = nullptr;
  eng::Slider* rewardedProgress_ = nullptr;
  std::string bannerPackage_, interstitialPackage_;
  float closeIn_ = 0;
  float rewardLength_ = 0, rewardElapsed_ = 0;
};

/// A tappable house advert drawn on a scene object (native card, icon advert): a tap opens its store page.
class HouseAdView : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "HouseAdView"; }
  std::string packageId;
  HouseAdService* service = nullptr;
  void OnAdTap();

 protected:
  void bind(eng::Bindings& b) override { b.op("OnAdTap", &HouseAdView::OnAdTap); }
};

}  // namespace ads
