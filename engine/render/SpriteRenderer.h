// Draws a sprite as a camera-independent quad in the object's xy plane, alpha-blended.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/image/Sprite.h"
#include "engine/render/Material.h"

namespace eng {

class SpriteRenderer : public Component {
 public:
  std::string_view typeName() const override { return "SpriteRenderer"; }
  std::unique_ptr<Component> clone() const override;

  std::shared_ptr<Sprite> sprite;
  Vec4 color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;
  /// Only its shader, colour and blending are used; the texture comes from the sprite. Every sprite
  /// renderer starts with one shared "Sprites/Default" material (so that sprites batch); change it
  /// through instanceMaterial(). Null also draws with "Sprites/Default".
  std::shared_ptr<Material> material = defaultMaterial();
  Material& instanceMaterial();
  static const std::shared_ptr<Material>& defaultMaterial();

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace eng
