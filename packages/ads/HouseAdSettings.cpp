/*
 * Turns an ini file into the settings the ad service runs on. Single service keys are looked up by
 * name, then a pass over all values picks out the numbered placement keys. A bad entry costs only
 * itself: the rest still loads.
 */
#include "packages/ads/HouseAdSettings.h"

#include <charconv>

#include "engine/core/IniFile.h"
#include "engine/core/Log.h"

namespace ads {
namespace {
// The whole text must be a number from 0 to most: "5s" fails on its tail, and the negated
// comparison also turns away NaN. On failure out is left untouched, which keeps the caller's
// default.
bool readFloat(const std::string& text, float& out, float most) {
  float v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !(v >= 0) || v > most) return false;
  out = v;
  return true;
}
}  // namespace

HouseAdSettings HouseAdSettings::load(const std::filesystem::path& file) {
  HouseAdSettings s;
  const eng::IniFile ini = eng::IniFile::load(file);
  s.rateUsAddress = ini.get("service.rate_us", "");
  s.moreAppsAddress = ini.get("service.more_apps", "");
  s.storePagePrefix = ini.get("service.store_page", s.storePagePrefix);
  s.hideAds = ini.get("service.hide_ads", "false") == "true";
  struct Timing {
    const char* key;
    float* target;
    float most;
  };
  // Out of range is refused, not clamped: rewarded_seconds = 61 leaves 5, not 60.
  for (auto [key, target, most] : {Timing{"service.interstitial_close_delay", &s.interstitialCloseDelay, 60},
                                   Timing{"service.rewarded_seconds", &s.rewardedSeconds, 60},
                                   Timing{"service.interstitial_grace", &s.interstitialGrace, 3600},
                                   Timing{"service.interstitial_gap", &s.interstitialGap, 3600}})
    if (auto v = ini.get(key); v && !readFloat(*v, *target, most)) eng::logError("ads: " + std::string(key) + " \"" + *v + "\" ignored");
  for (const auto& [key, value] : ini.values()) {
    // placement.N.banner = top|bottom|none, placement.N.interstitial = on|off
    if (!key.starts_with("placement.")) continue;
    const std::string rest = key.substr(10);
    const auto dot = rest.find('.');
    int index = -1;
    // For "placement.3.banner" rest is "3.banner", and parsing must stop exactly at the dot, so
    // "3x.banner" is refused. The test for a missing dot comes before dot is used as an offset.
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + (dot == std::string::npos ? rest.size() : dot), index);
    if (ec != std::errc() || dot == std::string::npos || end != rest.data() + dot || index < 0) {
      eng::logError("ads: setting " + key + " ignored");
      continue;
    }
    // Keys with the same number share one rule, which starts from the defaults, so setting only
    // the banner leaves the interstitial on.
    PlacementRule& rule = s.placements[index];
    const std::string what = rest.substr(dot + 1);
    if (what == "banner" && (value == "top" || value == "bottom" || value == "none"))
      rule.banner = value == "top" ? BannerSpot::Top : value == "none" ? BannerSpot::None : BannerSpot::Bottom;
    else if (what == "interstitial" && (value == "on" || value == "off"))
      rule.interstitial = value == "on";
    else
      eng::logError("ads: setting " + key + " = " + value + " ignored");
  }
  return s;
}

}  // namespace ads
