// The house ad service's configuration (data/ads/ads.ini): per-placement banner position and interstitial,
// the rate-us and more-apps addresses, timings and the interstitial frequency cap.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace ads {

enum class BannerSpot { Bottom, Top, None };

struct PlacementRule {
  BannerSpot banner = BannerSpot::Bottom;
  bool interstitial = true;
};

struct HouseAdSettings {
  std::string storePagePrefix = "market://details?id=";
  std::string rateUsAddress;
  std::string moreAppsAddress;
  bool hideAds = false;
  /// The interstitial's close button appears after this many real seconds.
  float interstitialCloseDelay = 2;
  /// Length of a rewarded video in real seconds.
  float rewardedSeconds = 5;
  /// No interstitial in the first seconds of a session, and at least this gap between two (unscaled seconds).
  float interstitialGrace = 60;
  float interstitialGap = 90;
  std::map<int, PlacementRule> placements;

  PlacementRule rule(int placement) const {
    auto it = placements.find(placement);
    return it == placements.end() ? PlacementRule{} : it->second;
  }
  /// Reads the file; missing keys keep the defaults above, bad values are logged and ignored.
  static HouseAdSettings load(const std::filesystem::path& file);
};

}  // namespace ads
