// Driving input rule. The drawer is read from its animator rather than from `tfunction`, which outlives
// the scene and so can be set while a new scene's drawer is closed.
#include "gameplay/DrivingInputRule.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "gameplay/CountDown.h"
#include "gameplay/MAPlayUI.h"

namespace {
bool shown(const eng::Object* o) { return o && o->activeInHierarchy(); }
}  // namespace

bool drivingInputAllowed(const MAPlayUI& c, const eng::Object* controls) {
  if (!shown(controls) || shown(c.PausePanel) || shown(c.FailPanel)) return false;
  if (c.uianim && c.uianim->getBool("Open")) return false;
  // Held while the countdown counts; once it has said "GO", or has been ended early, it holds nothing.
  const auto* countDown = c.object().get<CountDown>();
  return !countDown || !countDown->enabled() || countDown->timeLeft < 1;
}

bool drivingInputAllowed(const eng::Object* controls) {
  return !MAPlayUI::inst || drivingInputAllowed(*MAPlayUI::inst, controls);
}
