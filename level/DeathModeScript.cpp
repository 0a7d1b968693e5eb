// Death-mode obstacle.
#include "level/DeathModeScript.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Image.h"
#include "gameplay/MAPlayUI.h"
#include "level/LGParkingbarScrip.h"

void DeathModeScript::onCollisionEnter(const eng::Collision& collision) {
  (void)once;
  if (!collision.gameObject || !collision.gameObject->compareTag("Player")) return;
  if (LGParkingbarScrip::reachedIn(scene())) return;  // a finished run is not failed (see GCFailScript)
  const double now = engine().time().time();
  if (lastHit_ && now - *lastHit_ < kSameCrashSeconds) return;
  lastHit_ = now;
  MAPlayUI* controller = MAPlayUI::inst;
  // Obstacles outside the gameplay scene (a test yard, a tool) have no health bar to drain.
  if (!controller || !controller->ForDeathMode) return;
  eng::Image* bar = controller->ForDeathMode->get<eng::Image>();
  if (!bar) return;
  bar->setFillAmount(bar->fillAmount() - kHitDrain);
  if (bar->fillAmount() == 0.0f) controller->NewLevelFail();
}
