// A wheel's suspension spring: rate, damper and the point of its travel where it is relaxed.
#pragma once

namespace eng {

struct JointSpring {
  /// Newtons per metre of compression past the relaxed point.
  float spring = 35000;
  /// Newtons per metre per second of compression speed.
  float damper = 4500;
  /// Where the spring is relaxed, as a fraction of the travel: 0 fully extended, 1 fully compressed.
  float targetPosition = 0.5f;
};

}  // namespace eng
