// Tyre grip as a function of slip: rises to an extremum, eases to an asymptote, flat beyond.
#pragma once

namespace eng {

struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  /// Multiplies the whole curve; can be changed on its own (grip loss, handbrake).
  float stiffness = 1;

  /// Grip coefficient (force per newton of load, before stiffness) at a slip of either sign.
  float evaluate(float slip) const;
  /// Slope of the curve at zero slip, before stiffness.
  float initialSlope() const;
};

}  // namespace eng
