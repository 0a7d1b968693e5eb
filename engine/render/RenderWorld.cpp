// Render list bookkeeping.
#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace eng {

namespace {
// Keeps the scene's lists of renderers and cameras without owning them, so each must be removed
// before it is destroyed. Each world takes the next serial when it is constructed.
std::uint64_t nextSerial = 1;
}

RenderWorld::RenderWorld(Scene& scene) : SceneSystem(scene), serial_(nextSerial++) {}

void RenderWorld::add(MeshRenderer& r) {
  if (r.isStatic()) {
    addTo(static_, &r);
    ++staticVersion_;
  } else {
    addTo(dynamic_, &r);
  }
}

void RenderWorld::remove(MeshRenderer& r) {
  // Both lists are searched, whatever isStatic() says now; the version rises only if a static
  // entry really went.
  if (std::erase(static_, &r)) ++staticVersion_;
  std::erase(dynamic_, &r);
}

void RenderWorld::add(Camera& c) {
  addTo(cameras_, &c);
  std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    // Ids break ties, so cameras of equal depth keep a fixed order.
    return a->object().id() < b->object().id();
  });
}

Camera* RenderWorld::mainCamera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_)
    if (c->object().compareTag("MainCamera") && (!best || c->object().id() < best->object().id())) best = c;
  return best;
}

}  // namespace eng
