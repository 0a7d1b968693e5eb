// Kill zone.
#include "level/GCFailScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "level/LGParkingbarScrip.h"
#include "level/PlayerCollider.h"
#include "packages/cars/CarCamera.h"

void GCFailScript::onTriggerEnter(eng::Collider& other) {
  if (!colliderIsPlayer(other)) return;
  // A car that overshoots the finish and falls off the end has still finished: the level is paid and
  // unlocked, and a fail panel over the complete panel would call the run a failure.
  if (LGParkingbarScrip::reachedIn(scene())) return;
  killZoneHit();
}

void GCFailScript::killZoneHit(FailCause cause) {
  FailReason::report(scene(), cause);
  if (rcpanel) rcpanel->setActive(false);
  if (FailText) FailText->setActive(true);
  if (drivecam)
    if (auto* follow = drivecam->get<cars::CarCamera>()) follow->setEnabled(false);
  engine().setListenerVolume(0);
  startRoutine(levelFail());
}

eng::Routine GCFailScript::levelFail() {
  co_await eng::WaitSeconds(kFailSeconds);
  if (FailPanel) FailPanel->setActive(true);
  eng::logInfo("level fails");
}

void GCFailScript::bind(eng::Bindings& b) { b.routine("levelFail", &GCFailScript::levelFail); }
