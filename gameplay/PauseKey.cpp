// Gameplay back key.
#include "gameplay/PauseKey.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "gameplay/MAPlayUI.h"

namespace {
// Turns an Escape press into the controller call that fits what is on screen. back returns at the
// first match, so the order of its tests decides which panel answers.
bool shown(const eng::Object* o) { return o && o->activeInHierarchy(); }
}  // namespace

void PauseKey::update() {
  if (engine().input().getKeyDown(eng::Key::Escape)) back();
}

void PauseKey::back() {
  if (!controller) return;
  MAPlayUI& c = *controller;
  // A test drive hands straight back to the editor, wherever the run is.
  if (c.inTestDrive()) return c.leaveTestDrive();
  if (shown(c.FailPanel) || shown(completePanel)) return c.OnNext();
  if (shown(c.PausePanel)) return c.OnResume();
  if (c.uianim && c.uianim->getBool("Open") && shown(&c.uianim->object())) return c.toglee();
  if (shown(c.CarSelectionPanel)) return c.OnNext();
  if (shown(c.RcPanel) || shown(c.bikepanel)) return c.OnPause();
}
