// Where a wheel touches the ground and how its tyre is working there.
#pragma once

#include "engine/core/Math.h"

namespace eng {

class Collider;

struct WheelHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  /// The tyre's rolling direction along the ground (steering applied).
  Vec3 forwardDir{0.0f};
  /// The tyre's right, along the ground.
  Vec3 sidewaysDir{0.0f};
  /// (ground speed − rim speed) / max(|ground speed|, |rim speed|, 0.1 m/s): positive braking, negative spinning.
  float forwardSlip = 0;
  /// Sideways speed / max(|forward speed|, 0.1 m/s): the tangent of the slip angle (the angle itself when small).
  float sidewaysSlip = 0;
  /// Suspension force pressing the tyre on the ground, newtons.
  float force = 0;
  Collider* collider = nullptr;
};

}  // namespace eng
