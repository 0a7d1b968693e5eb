// How often a full-screen advert may show: none in the first seconds of a session and a least gap between
// two, both on the unscaled clock, so a paused or slowed game does not stretch or shrink them.
#pragma once

#include <optional>

namespace ads {

class InterstitialCap {
 public:
  InterstitialCap(double graceSeconds, double gapSeconds) : grace_(graceSeconds), gap_(gapSeconds) {}

  /// Whether an interstitial may show at this time of the session.
  bool allows(double now) const { return now >= grace_ && (!lastShown_ || now - *lastShown_ >= gap_); }
  void shown(double now) { lastShown_ = now; }

 private:
  double grace_;
  double gap_;
  std::optional<double> lastShown_;
};

}  // namespace ads
