// Showroom select key.
#include "gameplay/ShowroomSelectKey.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "gameplay/MAPlayUI.h"
#include "packages/ads/AdOverlay.h"

namespace {
bool shown(const eng::Object* o) { return o && o->activeInHierarchy(); }
}  // namespace

void ShowroomSelectKey::update() {
  if (!controller) return;
  const eng::Input& input = engine().input();
  if (!input.getKeyDown(eng::Key::Return) && !input.getPadButtonDown(eng::PadButton::South)) return;
  // Only the button the player sees: not a locked vehicle's buy button, not from under a full-screen advert.
  if (!shown(controller->CarSelectionPanel) || !shown(controller->Selectbtn)) return;
  if (ads::AdOverlay::fullScreenAdvertIn(scene())) return;
  controller->ModleSelctionBtn();
}
