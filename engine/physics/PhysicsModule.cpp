// Frame-start interpolation for the current scene's physics world.
#include "engine/physics/PhysicsModule.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

void PhysicsModule::beginFrame() {
  if (Scene* scene = engine().currentScene())
    if (auto* world = scene->findSystem<PhysicsWorld>()) world->interpolate();
}

}  // namespace eng
