// Sprite renderer registration.
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Scene.h"
#include "engine/render/RenderWorld.h"

namespace eng {

// Copies a sprite renderer's settings, manages its material, and registers it with the scene's
// RenderWorld while it is enabled. A clone shares the sprite and material with its source.
std::unique_ptr<Component> SpriteRenderer::clone() const {
  auto c = std::make_unique<SpriteRenderer>();
  c->sprite = sprite;
  c->color = color;
  c->flipX = flipX;
  c->flipY = flipY;
  c->material = material;
  return c;
}

const std::shared_ptr<Material>& SpriteRenderer::defaultMaterial() {
  static const std::shared_ptr<Material> m = Material::create("Sprites/Default");
  return m;
}

Material& SpriteRenderer::instanceMaterial() {
  // Replaces a null or shared default material with one of its own, so that edits do not reach
  // every default sprite.
  if (!material || material == defaultMaterial()) material = material ? material->clone() : Material::create("Sprites/Default");
  return *material;
}

void SpriteRenderer::onEnable() { scene().system<RenderWorld>().add(*this); }
void SpriteRenderer::onDisable() { scene().system<RenderWorld>().remove(*this); }

}  // namespace eng
