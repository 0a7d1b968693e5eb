// Implemented by a behaviour beside an Animator that sets the IK goals during the animator's IK pass.
#pragma once

namespace eng {

class Animator;

class AnimatorIKReceiver {
 public:
  virtual ~AnimatorIKReceiver() = default;
  /// Called each frame after the animator has posed the bones and before it applies the IK goals and look-at.
  virtual void onAnimatorIK(Animator& animator, int layer) = 0;
};

}  // namespace eng
