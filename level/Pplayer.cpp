// Spike hit.
#include "level/Pplayer.h"

#include "engine/anim/LoopingAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/FailReason.h"
#include "level/LGParkingbarScrip.h"

void Pplayer::onTriggerEnter(eng::Collider& other) {
  eng::Object& spikes = other.object();
  // The tag test comes first, so other triggers return before the finish is looked up.
  if (!spikes.compareTag("Sspikes")) return;
  // Spikes past the finish do not fail a finished run (see GCFailScript).
  if (LGParkingbarScrip::reachedIn(scene())) return;
  FailReason::report(scene(), FailCause::Spikes);
  if (blastobj) blastobj->setActive(true);
  if (auto* body = object().get<eng::Rigidbody>()) body->addForce(kBlastForce, eng::ForceMode::Force);
  // The animation is looked up from the touched collider's object through its parents, so the
  // collider may sit on a child of what moves.
  if (auto* motion = spikes.getInParent<eng::LoopingAnimation>()) motion->setEnabled(false);
  if (eng::Object* one = scene().findWithTag("Sspikes")) one->setActive(false);
  if (rcpanel) rcpanel->setActive(false);
  if (FailText) FailText->setActive(true);
  engine().setListenerVolume(0);
  // The effects above happen at once; the panel and the slowdown are left to the routine.
  startRoutine(levelFail());
}

eng::Routine Pplayer::levelFail() {
  // The wait precedes the slowdown, so the blast plays out at the current time scale before the
  // panel appears.
  co_await eng::WaitSeconds(kFailSeconds);
  if (FailPanel) FailPanel->setActive(true);
  eng::logInfo(" level fail");
  engine().time().setTimeScale(kFailTimeScale);
}

void Pplayer::bind(eng::Bindings& b) { b.routine("levelFail", &Pplayer::levelFail); }
