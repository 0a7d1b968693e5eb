// Controls cover. The Death-mode fail opens the fail panel without touching the driving panel, and the
// run is over either way; hiding both panels here serves every way the screen is opened.
#include "gameplay/ControlsCover.h"

#include "engine/core/Object.h"
#include "gameplay/MAPlayUI.h"

void ControlsCover::onEnable() {
  if (!controller) return;
  for (eng::Object* panel : {controller->RcPanel, controller->bikepanel})
    if (panel) panel->setActive(false);
}
