// Overlay ordering.
#include "engine/render/ScreenOverlays.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace eng {

// A name identifies one overlay: adding it again replaces the earlier entry instead of drawing
// twice.
void ScreenOverlays::add(int order, std::string name, Draw draw, bool runsGuiPass) {
  for (Entry& e : entries_)
    if (e.name == name) {
      e = {order, std::move(name), std::move(draw), runsGuiPass};
      return;
    }
  entries_.push_back({order, std::move(name), std::move(draw), runsGuiPass});
  // Overlays of equal order stay in the order they were added.
  std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

bool ScreenOverlays::has(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.name == name) return true;
  return false;
}

void ScreenOverlays::draw(Renderer& renderer, Scene& scene, bool replay) {
  bool gui = false;
  for (Entry& e : entries_) {
    e.draw(renderer, scene, replay);
    gui = gui || e.runsGuiPass;
  }
  // A replay must not call into behaviours, so the fallback GUI pass is left out then.
  if (!gui && !replay) scene.gui();
}

}  // namespace eng
