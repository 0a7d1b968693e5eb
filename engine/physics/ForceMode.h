// How Rigidbody::addForce interprets its vector.
#pragma once

namespace eng {

enum class ForceMode {
  /// Newtons, over one physics step: velocity changes by F / mass × dt.
  Force,
  /// Metres per second squared, over one physics step, mass ignored: velocity changes by a × dt.
  Acceleration,
  /// Newton-seconds, at once: velocity changes by J / mass.
  Impulse,
  /// Metres per second, at once, mass ignored.
  VelocityChange,
};

}  // namespace eng
