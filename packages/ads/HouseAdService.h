// The ad-mediation service on the device: house adverts of our own apps, drawn by our UI over the scene. The
// adverts are the promoted apps of the remote configuration when their icons are cached, else the shipped
// fallback set, so adverts show offline too. Every request is logged.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "packages/ads/AdMediation.h"
#include "packages/ads/AdServiceModule.h"
#include "packages/ads/HouseAd.h"
#include "packages/ads/HouseAdSettings.h"
#include "packages/ads/InterstitialCap.h"

namespace eng {
class Engine;
class Scene;
}  // namespace eng

namespace ads {

class AdOverlay;

class HouseAdService : public AdMediation, public FrameHooks {
 public:
  HouseAdService(eng::Engine& engine, HouseAdSettings settings, std::vector<HouseAd> fallback);
  ~HouseAdService() override;

  /// Consent counts only once the player has given it (see ConsentRecord), whatever the scene's flag says.
  void initialize(bool userConsent) override;
  void consentChanged() override;
  void showBanner(int placement) override;
  void hideBanner() override;
  void showInterstitial(int placement) override;
  void showNativeAd(eng::Object& panel, int placement) override;
  void hideNativeAd(int placement) override;
  void showIconAd(eng::Object& host, int placement) override;
  void hideIconAd(eng::Object& host, int placement) override;
  void loadRewardedVideo(int placement) override;
  void showRewardedVideo(int placement, std::function<void(RewardOutcome)> done = {}) override;
  bool isRewardedVideoAvailable(int placement) const override;
  std::string rateUsAddress() const override { return settings_.rateUsAddress; }
  std::string moreAppsAddress() const override { return settings_.moreAppsAddress; }
  bool hideAds() const override { return settings_.hideAds; }

  /// Our promoted apps with their icons; an empty list falls back to the shipped set.
  void setPromotedApps(std::vector<HouseAd> apps);
  const std::vector<HouseAd>& inventory() const { return promoted_.empty() ? fallback_ : promoted_; }
  const HouseAdSettings& settings() const { return settings_; }
  const std::vector<HouseAd>& fallback() const { return fallback_; }
  bool initialized() const { return initialized_; }
  std::optional<bool> consent() const { return consent_; }
  /// The placement whose banner is up, if any.
  std::optional<int> bannerPlacement() const { return bannerPlacement_; }

  /// Opens an advert's store page through the address opener.
  void openStorePage(const std::string& packageId);
  /// Called by the overlay when the rewarded video ends.
  void finishRewarded(RewardOutcome outcome);

  void beginFrame() override;
  void sceneUnloading() override;

 private:
  const HouseAd* nextAd();
  AdOverlay* overlay();

  eng::Engine& engine_;
  HouseAdSettings settings_;
  std::vector<HouseAd> fallback_;
  std::vector<HouseAd> promoted_;
  std::size_t rotation_ = 0;
  bool initialized_ = false;
  std::optional<bool> consent_;
  bool sceneConsent_ = false;
  std::optional<int> bannerPlacement_;
  const HouseAd* bannerAd_ = nullptr;
  AdOverlay* overlay_ = nullptr;
  eng::Scene* overlayScene_ = nullptr;
  // Between a scene's unload and the next frame nothing may be added to the old scene.
  bool unloading_ = false;
  std::optional<int> pendingInterstitial_;
  InterstitialCap cap_;
  // Cards and icons by the id of the object drawn, looked up again before use: their hosts may be gone.
  std::map<int, unsigned> natives_;   // placement -> card object id
  std::map<unsigned, unsigned> icons_;  // host object id -> icon object id
  void destroyObject(unsigned id);
  std::function<void(RewardOutcome)> rewardDone_;
};

/// Installs the house service on the engine (the game's start-up).
HouseAdService& installHouseAds(eng::Engine& engine, const std::filesystem::path& adsFolder);

}  // namespace ads
