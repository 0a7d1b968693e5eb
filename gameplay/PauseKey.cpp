// Pause key.
#include "gameplay/PauseKey.h"

#include "engine/core/Engine.h"
#include "gameplay/MAPlayUI.h"

void PauseKey::update() {
  if (!controller || !engine().input().getKeyDown(eng::Key::Escape)) return;
  // Only while driving or paused: the showroom and the end panels have buttons of their own.
  if (controller->PausePanel && controller->PausePanel->activeSelf()) controller->OnResume();
  else if (controller->RcPanel && controller->RcPanel->activeSelf()) controller->OnPause();
}
