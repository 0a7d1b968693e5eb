// Joint system.
#include "engine/physics/JointSystem.h"

#include <algorithm>

#include "engine/physics/CharacterJoint.h"

namespace eng {

void JointSystem::add(CharacterJoint& j) {
  if (std::find(joints_.begin(), joints_.end(), &j) == joints_.end()) joints_.push_back(&j);
}

void JointSystem::remove(CharacterJoint& j) { std::erase(joints_, &j); }

void JointSystem::bodyDestroyed(Rigidbody& b) {
  for (CharacterJoint* j : joints_)
    if (j->connectedBody == &b) j->breakConnection();
}

void JointSystem::physicsStep(float) {
  // A body that left the world and came back (disabled and enabled, made kinematic) gets its joints again.
  for (CharacterJoint* j : joints_)
    if (!j->isBuilt()) j->tryBuild();
}

}  // namespace eng
