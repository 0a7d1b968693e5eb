// Mesh renderer registration with the scene's render lists.
#include "engine/render/MeshRenderer.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderWorld.h"

namespace eng {

// Keeps a renderer listed in its scene's RenderWorld while it is enabled, and tracks whether its
// material is its own or shared. A clone copies an owned material and shares any other, so editing
// one object never recolours its copy.
std::unique_ptr<Component> MeshRenderer::clone() const {
  auto c = std::make_unique<MeshRenderer>(ownsMaterial_ && material_ ? material_->clone() : material_, static_);
  c->ownsMaterial_ = ownsMaterial_;
  return c;
}

Material& MeshRenderer::instanceMaterial() {
  if (!ownsMaterial_) {
    material_ = material_ ? material_->clone() : Material::create();
    ownsMaterial_ = true;
  }
  return *material_;
}

void MeshRenderer::setStatic(bool s) {
  if (s == static_) return;
  const bool live = isActiveAndEnabled();
  // RenderWorld::add picks its list from isStatic(), so the renderer leaves before the flag
  // changes and joins again after it.
  if (live) scene().system<RenderWorld>().remove(*this);
  static_ = s;
  if (live) scene().system<RenderWorld>().add(*this);
}

MeshFilter* MeshRenderer::filter() const { return object().get<MeshFilter>(); }

void MeshRenderer::onEnable() { scene().system<RenderWorld>().add(*this); }
void MeshRenderer::onDisable() { scene().system<RenderWorld>().remove(*this); }

}  // namespace eng
