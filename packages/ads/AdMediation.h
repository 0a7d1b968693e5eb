// What the game's ad facade asks of an ad-mediation service: initialise with a consent flag, show and hide
// adverts by placement index, rewarded videos, and a few configured values.
#pragma once

#include <functional>
#include <string>

namespace eng {
class Object;
}

namespace ads {

enum class RewardOutcome { Completed, Skipped, NotAvailable };

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  virtual void initialize(bool userConsent) = 0;
  /// The player's stored consent answer changed (see ConsentRecord); a service that keeps one reads it again.
  virtual void consentChanged() {}
  virtual void showBanner(int placement) = 0;
  virtual void hideBanner() = 0;
  virtual void showInterstitial(int placement) = 0;
  /// A native advert card laid over the given panel, until hidden.
  virtual void showNativeAd(eng::Object& panel, int placement) = 0;
  virtual void hideNativeAd(int placement) = 0;
  /// An icon advert drawn on the given object, until removed.
  virtual void showIconAd(eng::Object& host, int placement) = 0;
  virtual void hideIconAd(eng::Object& host, int placement) = 0;
  virtual void loadRewardedVideo(int placement) = 0;
  /// Plays the rewarded video; done (if any) hears once how it ended, unless the scene is left first.
  virtual void showRewardedVideo(int placement, std::function<void(RewardOutcome)> done = {}) = 0;
  virtual bool isRewardedVideoAvailable(int placement) const = 0;

  virtual std::string rateUsAddress() const = 0;
  virtual std::string moreAppsAddress() const = 0;
  virtual bool hideAds() const = 0;
};

}  // namespace ads
