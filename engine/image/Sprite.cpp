// Sprite construction and texture coordinates.
#include "engine/image/Sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

// Builds sprites and converts their pixel rectangle to texture coordinates. Both create()
// overloads test the texture before reading its size, and the whole-texture one then hands over to
// the other, so the remaining checks sit in one place. What create() returns therefore has a
// texture, a rectangle of positive area and a usable scale.
std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, const Rect& rect, Vec2 pivot,
                                       float pixelsPerUnit, Vec4 border) {
  if (!texture) {
    logError("Sprite::create(): no texture");
    return nullptr;
  }
  // Written as a negated comparison so that NaN is refused too.
  if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) {
    logError("Sprite::create(): pixelsPerUnit must be positive");
    return nullptr;
  }
  Rect r;
  r.x = std::clamp(rect.x, 0.0f, float(texture->width()));
  r.y = std::clamp(rect.y, 0.0f, float(texture->height()));
  // With a texture 64 wide, r.x = 50 and rect.xMax() = 80, the width becomes 64 - 50 = 14. Using
  // r.x as the lower bound turns a negative width into 0, which is refused below.
  r.width = std::clamp(rect.xMax(), r.x, float(texture->width())) - r.x;
  r.height = std::clamp(rect.yMax(), r.y, float(texture->height())) - r.y;
  if (!(r.width > 0 && r.height > 0)) {
    logError("Sprite::create(): the rectangle lies outside the " + std::to_string(texture->width()) + "x" +
             std::to_string(texture->height()) + " texture");
    return nullptr;
  }
  std::shared_ptr<Sprite> s(new Sprite());
  s->texture_ = std::move(texture);
  s->rect_ = r;
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit;
  s->border_ = glm::max(border, Vec4(0));
  return s;
}

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, Vec2 pivot, float pixelsPerUnit) {
  if (!texture) {
    logError("Sprite::create(): no texture");
    return nullptr;
  }
  const Rect whole{0, 0, float(texture->width()), float(texture->height())};
  return create(std::move(texture), whole, pivot, pixelsPerUnit);
}

Rect Sprite::uvRect() const {
  // Divides by the texture's present size, because loadImage() or replace() may have changed it
  // since rect_ was cut.
  const float w = float(texture_->width()), h = float(texture_->height());
  const float x0 = std::clamp(rect_.x / w, 0.0f, 1.0f), y0 = std::clamp(rect_.y / h, 0.0f, 1.0f);
  const float x1 = std::clamp(rect_.xMax() / w, 0.0f, 1.0f), y1 = std::clamp(rect_.yMax() / h, 0.0f, 1.0f);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
