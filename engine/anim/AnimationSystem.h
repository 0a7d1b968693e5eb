// The scene's live animators and looping animations, advanced once a frame after the late-frame calls.
#pragma once

#include <vector>

#include "engine/core/SceneSystem.h"

namespace eng {

class Animator;
class LoopingAnimation;

class AnimationSystem : public SceneSystem {
 public:
  using SceneSystem::SceneSystem;

  void add(Animator* animator);
  void remove(Animator* animator);
  void add(LoopingAnimation* animation);
  void remove(LoopingAnimation* animation);

  void lateFrame() override;

 private:
  std::vector<Animator*> animators_;
  std::vector<LoopingAnimation*> loops_;
};

}  // namespace eng
