// Light registration and direction.
#include "engine/render/Light.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"

namespace eng {

// Registers a light with its scene's RenderWorld while it is enabled and takes it out when
// disabled. A clone copies colour and intensity only, not the registration.
std::unique_ptr<Component> Light::clone() const {
  auto c = std::make_unique<Light>();
  c->color = color;
  c->intensity = intensity;
  return c;
}

Vec3 Light::direction() const { return transform().forward(); }

void Light::onEnable() { scene().system<RenderWorld>().add(*this); }
void Light::onDisable() { scene().system<RenderWorld>().remove(*this); }

}  // namespace eng
