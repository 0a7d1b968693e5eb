// Placement components: put on menus, panels and loading screens, they ask the facade for adverts when
// their object is shown or hidden. Each index selects a placement configured in the ad service.
#pragma once

#include "engine/core/Behaviour.h"

namespace BrindleAdSdk {

/// Shown: the placement's banner.
class ShowSmartBanner : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "ShowSmartBanner"; }
  int sceneIndex = 0;

 protected:
  void onEnable() override;
};

/// Shown: the banner; hidden or destroyed: no banner.
class LoadingAd : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "LoadingAd"; }
  int sceneIndex = 0;

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

/// Shown: the interstitial, then the banner.
class SelectionSceneAds : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "SelectionSceneAds"; }
  int sceneIndex = 0;

 protected:
  void onEnable() override;
};

/// Shown: the panel's banner, then its interstitial; hidden: the banner of SmartBannerIndex.
class PanelAds : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "PanelAds"; }
  int PanelAdsIndex = 0;
  int SmartBannerIndex = 0;

 protected:
  void onEnable() override;
  void onDisable() override;
};

/// Shown: from the second time in a run on, the interstitial; then the banner.
class BackToMainMenuAd : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "BackToMainMenuAd"; }
  int sceneIndex = 0;
  static inline bool isBack = false;

 protected:
  void onEnable() override;
};

/// Shown: no banner (the panel needs the screen); hidden: the banner of its index.
class PrivacyPolicyAd : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "PrivacyPolicyAd"; }
  int sceneIndex = 0;

 protected:
  void onEnable() override;
  void onDisable() override;
};

/// Shown: a native advert card inside this object; hidden: gone.
class BrindleNativeAd : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "BrindleNativeAd"; }
  int sceneIndex = 0;

 protected:
  void onEnable() override;
  void onDisable() override;
};

/// Shown: an icon advert on this object, refreshed every 8.5 s; hidden or destroyed: removed.
class BrindleIconAd : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "BrindleIconAd"; }
  int sceneIndex = 0;

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void bind(eng::Bindings& b) override;

 private:
  eng::Routine IconLoop();
};

}  // namespace BrindleAdSdk
