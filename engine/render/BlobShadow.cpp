// Blob shadow registration.
#include "engine/render/BlobShadow.h"

#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"

namespace eng {

// Copies a shadow's settings into a fresh component, and keeps the shadow registered with the
// scene's RenderWorld only while it is enabled.
std::unique_ptr<Component> BlobShadow::clone() const {
  auto c = std::make_unique<BlobShadow>();
  c->size = size;
  c->opacity = opacity;
  return c;
}

void BlobShadow::onEnable() { scene().system<RenderWorld>().add(*this); }
void BlobShadow::onDisable() { scene().system<RenderWorld>().remove(*this); }

}  // namespace eng
