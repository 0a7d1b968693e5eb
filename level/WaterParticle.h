// One splash particle of the floating-object simulation; whoever spawns it fills every field.
#pragma once

#include <memory>

#include "engine/core/Math.h"

namespace eng {
class Material;
class MeshRenderer;
class Object;
class Transform;
}  // namespace eng

struct WaterParticle {
  WaterParticle() {}

  // Zero defaults so that a particle read before it is filled holds no indeterminate values.
  float initTime = 0;
  float timeToLive = 0;
  eng::Object* go = nullptr;
  eng::Transform* t = nullptr;
  eng::MeshRenderer* mr = nullptr;
  std::shared_ptr<eng::Material> mat;
  eng::Vec3 initialVelocity{0.0f};
  eng::Vec3 initialScale{0.0f};
  eng::Vec4 initialColor{0.0f};
  float initialAlpha = 0;
};
