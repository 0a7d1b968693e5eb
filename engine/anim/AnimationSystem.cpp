// Per-frame animation update of a scene.
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/LoopingAnimation.h"
#include "engine/core/Engine.h"

namespace eng {

namespace {
template <class T>
void addOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

void AnimationSystem::add(Animator* a) { addOnce(animators_, a); }
void AnimationSystem::remove(Animator* a) { std::erase(animators_, a); }
void AnimationSystem::add(LoopingAnimation* a) { addOnce(loops_, a); }
void AnimationSystem::remove(LoopingAnimation* a) { std::erase(loops_, a); }

void AnimationSystem::lateFrame() {
  const float dt = scene().engine().time().deltaTime();
  // Walked as copies: an IK callback may disable an animator; it is then skipped, and it is still in memory
  // because destroyed objects are removed only at the end of the frame.
  const auto animators = animators_;
  for (Animator* a : animators)
    if (std::find(animators_.begin(), animators_.end(), a) != animators_.end()) a->advance(dt);
  const auto loops = loops_;
  for (LoopingAnimation* l : loops)
    if (std::find(loops_.begin(), loops_.end(), l) != loops_.end()) l->advance(dt);
}

}  // namespace eng
