// Draws the object's MeshFilter mesh with a material. Static renderers are merged into batches.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace eng {

class MeshFilter;

class MeshRenderer : public Component {
 public:
  /// Starts with its own plain white "Standard" material.
  MeshRenderer() : material_(Material::create()), ownsMaterial_(true) {}
  explicit MeshRenderer(std::shared_ptr<Material> material, bool isStatic = false)
      : material_(std::move(material)), static_(isStatic) {}
  std::string_view typeName() const override { return "MeshRenderer"; }
  std::unique_ptr<Component> clone() const override;

  /// Shared with every renderer that uses the same material.
  const std::shared_ptr<Material>& material() const { return material_; }
  void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }
  /// Gives this renderer its own copy of the material first (once), so changes touch only this object.
  Material& instanceMaterial();

  /// Static renderers are drawn from merged batches: cheap to draw, costly to move (a move rebuilds the
  /// batch). Use it for level geometry that stands still.
  bool isStatic() const { return static_; }
  void setStatic(bool s);

  MeshFilter* filter() const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  std::shared_ptr<Material> material_;
  bool static_ = false;
  bool ownsMaterial_ = false;
};

}  // namespace eng
