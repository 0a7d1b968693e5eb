// Inverse kinematics on scene transforms: a two-bone limb reaching a goal, and a bone turning to look at a point.
#pragma once

#include "engine/core/Math.h"

namespace eng {

class Transform;

class IkSolver {
 public:
  /// Bends upper and lower so that end comes positionWeight of the way to goal (as near as the limb's length
  /// allows, keeping the current bend plane), then turns end rotationWeight of the way to goalRotation.
  static void twoBone(Transform& upper, Transform& lower, Transform& end, const Vec3& goal, float positionWeight,
                      const Quat& goalRotation, float rotationWeight);
  /// Turns bone so that its forward (+z) points weight of the way towards target.
  static void lookAt(Transform& bone, const Vec3& target, float weight);
  /// The shortest rotation taking direction from to direction to.
  static Quat fromTo(const Vec3& from, const Vec3& to);
};

}  // namespace eng
