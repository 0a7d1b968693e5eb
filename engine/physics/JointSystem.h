// The scene's joints that still wait for their bodies; after each physics step it tries to build them.
#pragma once

#include <vector>

#include "engine/core/SceneSystem.h"

namespace eng {

class CharacterJoint;
class Rigidbody;

class JointSystem : public SceneSystem {
 public:
  using SceneSystem::SceneSystem;

  void add(CharacterJoint& j);
  void remove(CharacterJoint& j);
  void physicsStep(float dt) override;
  /// A body is being destroyed: joints connected to it break for good.
  void bodyDestroyed(Rigidbody& b);
  std::size_t jointCount() const { return joints_.size(); }

 private:
  std::vector<CharacterJoint*> joints_;
};

}  // namespace eng
