// The slip curve: a parabola up to the extremum (steepest at zero slip), a smooth step to the asymptote.
#include "engine/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace eng {

float WheelFrictionCurve::evaluate(float slip) const {
  const float s = std::abs(slip);
  const float es = std::max(extremumSlip, 1e-4f);
  if (s <= es) {
    const float t = s / es;
    return extremumValue * t * (2 - t);
  }
  const float as = std::max(asymptoteSlip, es + 1e-4f);
  if (s >= as) return asymptoteValue;
  const float u = (s - es) / (as - es);
  return extremumValue + (asymptoteValue - extremumValue) * u * u * (3 - 2 * u);
}

float WheelFrictionCurve::initialSlope() const { return 2 * extremumValue / std::max(extremumSlip, 1e-4f); }

}  // namespace eng
