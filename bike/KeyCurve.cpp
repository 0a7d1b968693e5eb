// Key curve.
#include "bike/KeyCurve.h"

#include <algorithm>

// Sorts the keys once, at construction, so that evaluate can find the pair around t by binary
// search and run a cubic Hermite between them; keys of equal time keep their given order.
KeyCurve::KeyCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float KeyCurve::evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  // The end checks above leave t strictly inside the key range, so next is neither begin nor end
  // and next - 1 is valid.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const CurveKey& k) { return x < k.time; });
  const CurveKey& b = *next;
  const CurveKey& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float s = (t - a.time) / span, s2 = s * s, s3 = s2 * s;
  // Tangents are slopes per unit of time, hence the factor span.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * span * b.inTangent;
}
