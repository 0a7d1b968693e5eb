// Material settings; every change bumps the revision.
#include "engine/render/Material.h"

#include <algorithm>
#include <atomic>

namespace eng {

namespace {
// Holds surface settings and counts their changes, so that users can compare id and revision
// instead of every field. Ids come from an atomic counter, so materials made on different threads
// still differ.
std::atomic<std::uint64_t> nextMaterialId{1};
}

Material::Material(std::string shader, Vec4 color, std::shared_ptr<Texture> texture)
    : shader_(std::move(shader)),
      traits_(&shaderTraits(shader_)),
      color_(color),
      mainTexture_(std::move(texture)),
      id_(nextMaterialId++) {}

// The copy gets its own id and starts at revision 1, but shares the texture.
std::shared_ptr<Material> Material::clone() const {
  auto m = create(shader_, color_, mainTexture_);
  m->textureScale_ = textureScale_;
  m->textureOffset_ = textureOffset_;
  m->smoothness_ = smoothness_;
  m->name = name;
  return m;
}

void Material::setShader(std::string name) {
  shader_ = std::move(name);
  // Blend mode and transparency are read through this pointer, so it must follow the name.
  traits_ = &shaderTraits(shader_);
  ++revision_;
}

void Material::setColor(const Vec4& c) {
  color_ = c;
  ++revision_;
}

void Material::setMainTexture(std::shared_ptr<Texture> texture) {
  mainTexture_ = std::move(texture);
  ++revision_;
}

void Material::setTextureScale(Vec2 s) {
  textureScale_ = s;
  ++revision_;
}

void Material::setTextureOffset(Vec2 o) {
  textureOffset_ = o;
  ++revision_;
}

void Material::setSmoothness(float s) {
  smoothness_ = std::clamp(s, 0.0f, 1.0f);
  ++revision_;
}

}  // namespace eng
