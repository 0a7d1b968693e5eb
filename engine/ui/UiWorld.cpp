// UI layout pass and hit-testing. Camera canvases come first and overlay canvases over them, each group
// in sorting order; inside a canvas, parents draw before children and children in their order.
#include "engine/ui/UiWorld.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace eng {

// Keeps the enabled canvases of a scene and flattens them into one list of graphics, back to
// front. layout sorts the root canvases and visit walks each tree, passing placement, squeeze and
// tint down to the children. Drawing reads the list forwards and raycast backwards, so what is
// seen on top is hit first. raycast knows only the last layout.
void UiWorld::add(Canvas& c) {
  if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}

void UiWorld::remove(Canvas& c) { std::erase(canvases_, &c); }

void UiWorld::layout(Vec2 screen) {
  // Invalidates every Item pointer that raycast returned earlier.
  items_.clear();
  views_.clear();
  std::vector<Canvas*> roots;
  // A canvas nested under another enabled one is skipped here, as its root's walk reaches it.
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled() && rootCanvasOf(c->object()) == c) roots.push_back(c);
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    const bool ao = a->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
    const bool bo = b->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
    if (ao != bo) return bo;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // The id settles ties, so the order doesn't depend on which canvas was enabled first.
    return a->object().id() < b->object().id();
  });
  for (Canvas* c : roots) {
    views_.push_back(canvasView(*c, screen));
    const UiPlacement root = rootPlacement(views_.back());
    // The view goes down as an index, since views_ may reallocate as more roots are added.
    visit(c->object(), root, int(views_.size()) - 1, Mat4(1.0f), Vec4(1), true);
  }
}

void UiWorld::visit(Object& o, const UiPlacement& parent, int view, const Mat4& squeeze, const Vec4& tint, bool isRoot) {
  if (!o.activeInHierarchy() || o.isDestroyed()) return;
  const UiPlacement p = isRoot ? parent : childPlacement(parent, o);
  Mat4 nextSqueeze = squeeze;
  Vec4 nextTint = tint;
  Vec4 ownTint(1);
  if (Slider* s = o.get<Slider>(); s && s->isActiveAndEnabled()) {
    s->updateVisuals();
    if (!s->interactable) nextTint *= s->disabledColor;
  }
  if (Button* b = o.get<Button>(); b && b->isActiveAndEnabled()) {
    ownTint = b->stateColor();
    if (!b->interactable) {
      // A disabled button dims everything on it; its own image already has the disabled colour.
      nextTint *= b->disabledColor;
      ownTint = Vec4(1);
    } else if (b->pressed && b->pressedScale != 1) {
      // Scaling about the centre in canvas space: at a pressedScale of 0.9, a corner 100 units
      // away is drawn 90 away.
      const Vec3 c = Vec3(p.toWorld * Vec4(p.rect.center(), 0, 1));
      nextSqueeze = squeeze * glm::translate(Mat4(1.0f), c) *
                    glm::scale(Mat4(1.0f), Vec3(b->pressedScale, b->pressedScale, 1)) * glm::translate(Mat4(1.0f), -c);
    }
  }
  for (auto& comp : o.components()) {
    auto* g = dynamic_cast<Graphic*>(comp.get());
    if (!g || !g->isActiveAndEnabled()) continue;
    // Only the button's own image takes its state colour.
    const Vec4 state = dynamic_cast<Image*>(g) ? ownTint : Vec4(1);
    items_.push_back({g, &o, view, p, nextSqueeze * p.toWorld, g->color * nextTint * state});
  }
  for (std::size_t i = 0; i < o.children().size(); ++i) visit(*o.children()[i], p, view, nextSqueeze, nextTint, false);
}

const UiWorld::Item* UiWorld::raycast(Vec2 screen) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (!it->graphic->raycastTarget) continue;
    // Uses the placement, not the draw matrix, so a pressed button keeps its full hit area.
    const auto local = screenToLocal(it->placement, views_[std::size_t(it->view)], screen);
    if (local && it->placement.rect.contains(*local)) return &*it;
  }
  return nullptr;
}

}  // namespace eng
