// Gameplay controller: pause, resume, the ways out of a run, the settings drawer and the loading overlay.
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "gameplay/FailReason.h"
#include "gameplay/MAPlayUI.h"
#include "progress/ProgressKeys.h"
#include "progress/StoreArithmetic.h"
#include "progress/SceneNames.h"

namespace {
void show(eng::Object* o, bool active) {
  if (o) o->setActive(active);
}
}  // namespace

void MAPlayUI::OnPause() {
  show(RcPanel, false);
  show(bikepanel, false);
  show(PausePanel, true);
  engine().setListenerVolume(0);
  // Paused means stopped: behind the panel the car must not drive on and lose the run.
  engine().time().setTimeScale(0);
}

void MAPlayUI::OnResume() {
  show(RcPanel, true);
  // Pause hid the bike's panel too; riding the bike, it comes back with the driving panel.
  show(bikepanel, ridesBike());
  show(PausePanel, false);
  engine().time().setTimeScale(1);
  engine().setListenerVolume(playerVolume());
}

void MAPlayUI::OnRestart() { engine().loadScene(SceneNames::GamePlay); }

void MAPlayUI::OnCompleteRestart() {
  // The finish of a shipped level raised "level_number"; a player's course raised nothing.
  eng::PreferencesStore& store = engine().store();
  if (!customRun) StoreArithmetic::addToInt(store, ProgressKeys::LevelNumber, -1);
  engine().loadScene(SceneNames::GamePlay);
}

void MAPlayUI::OnHome() {
  if (inTestDrive()) return leaveTestDrive();
  isnextClick = false;
  engine().loadScene(SceneNames::GamePlay);
}

void MAPlayUI::OnNext() {
  if (inTestDrive()) return leaveTestDrive();
  // Back to the list the level came from: a shipped mode's level list, or the CUSTOM list.
  isnextClick = !customRun;
  MenuReturn::toCustomList = customRun.has_value();
  engine().loadScene(SceneNames::MainMenu);
}

void MAPlayUI::leaveTestDrive() {
  engine().time().setTimeScale(1);
  if (engine().scenes().indexOf(SceneNames::Editor)) engine().loadScene(SceneNames::Editor);
  else engine().loadScene(SceneNames::MainMenu);
}

void MAPlayUI::toglee() {
  if (tfunction) {
    tfunction = false;
    if (uianim) uianim->setBool("Open", false);
  } else {
    if (uianim) uianim->setBool("Open", true);
    tfunction = true;
  }
}

void MAPlayUI::rewardvido() {
  StoreArithmetic::addCash(engine().store(), kRewardCash);
}

void MAPlayUI::NewLevelFail() {
  FailReason::report(scene(), FailCause::OutOfHealth);
  show(FailPanel, true);
  eng::logInfo("level fails");
}

eng::Routine MAPlayUI::loadinghide() {
  // The scene is built before its first frame; the overlay covers only that frame's start-up.
  co_await eng::NextFrame();
  show(addloading, false);
}
