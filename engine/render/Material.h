// How a surface looks: a named shader, a colour, a main texture with tiling, and a shine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/image/Texture.h"
#include "engine/render/ShaderCatalog.h"

namespace eng {

class Material {
 public:
  explicit Material(std::string shader = "Standard", Vec4 color = {1, 1, 1, 1}, std::shared_ptr<Texture> texture = {});
  Material(const Material&) = delete;
  Material& operator=(const Material&) = delete;
  static std::shared_ptr<Material> create(std::string shader = "Standard", Vec4 color = {1, 1, 1, 1},
                                          std::shared_ptr<Texture> texture = {}) {
    return std::make_shared<Material>(std::move(shader), color, std::move(texture));
  }
  /// A separate copy with the same settings (for changing one object without its neighbours).
  std::shared_ptr<Material> clone() const;

  const std::string& shader() const { return shader_; }
  void setShader(std::string name);
  const Vec4& color() const { return color_; }
  void setColor(const Vec4& c);
  const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
  void setMainTexture(std::shared_ptr<Texture> texture);
  /// Texture tiling (repeats across the mesh's coordinates) and offset.
  Vec2 textureScale() const { return textureScale_; }
  Vec2 textureOffset() const { return textureOffset_; }
  void setTextureScale(Vec2 s);
  void setTextureOffset(Vec2 o);
  /// 0 matte to 1 glossy.
  float smoothness() const { return smoothness_; }
  void setSmoothness(float s);

  const ShaderTraits& traits() const { return *traits_; }
  BlendMode blendMode() const { return traits_->blend; }
  bool transparent() const { return traits_->blend != BlendMode::Opaque; }

  std::string name;
  std::uint64_t id() const { return id_; }
  /// Changes with every setting; static batches that baked this material rebuild on a change.
  std::uint64_t revision() const { return revision_; }

 private:
  std::string shader_;
  const ShaderTraits* traits_;
  Vec4 color_;
  std::shared_ptr<Texture> mainTexture_;
  Vec2 textureScale_{1, 1};
  Vec2 textureOffset_{0, 0};
  float smoothness_ = 0.2f;
  std::uint64_t id_;
  std::uint64_t revision_ = 1;
};

}  // namespace eng
