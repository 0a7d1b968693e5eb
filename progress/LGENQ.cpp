// Main-menu controller.
#include "progress/LGENQ.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "progress/FirstRun.h"
#include "progress/GameplayMode.h"
#include "progress/MenuReturn.h"
#include "progress/ProgressKeys.h"
#include "progress/SceneNames.h"
#include "progress/StoreLinks.h"

namespace {
// Panel references may be left unassigned; a null one is skipped, so callers switch panels without
// checking each.
void show(eng::Object* o, bool active) {
  if (o) o->setActive(active);
}
}  // namespace

void LGENQ::awake() { inst = this; }

// Clears the shared pointer only when it still names this menu, so a newer menu that has already
// set it in awake keeps its place.
void LGENQ::onDestroy() {
  if (inst == this) inst = nullptr;
}

// The first-run set-up goes before every read of the store, because on a fresh install it writes
// the cash and sound values that are read next. The time scale goes back to 1 since the loading
// bar fills in game time.
void LGENQ::start() {
  eng::PreferencesStore& store = engine().store();
  runFirstRunInitialisation(store);
  engine().time().setTimeScale(1);
  engine().setListenerVolume(store.getFloat(ProgressKeys::Sound));
  if (Cashin) Cashin->text = std::to_string(store.getInt(ProgressKeys::Cashin));

  const int compare = store.getInt(ProgressKeys::Compare);
  eng::logInfo(std::to_string(compare) + "unlock value");
  unlockLevels(compare, LevelNum, Rampslevelsimg);
  const int compare2 = store.getInt(ProgressKeys::Compare2);
  eng::logInfo(std::to_string(compare2) + "unlock value");
  unlockLevels(compare2, levelnum2, stuntsimg);
  unlockLevels(store.getInt(ProgressKeys::Compare3), levelnum3, DeathImg);

  // After the next-level path the menu skips the main and mode panels and opens the list of the
  // mode still held in the store.
  if (MenuReturn::isnextClick) {
    show(MainPanel, false);
    if (auto mode = storedGameplayMode(store)) {
      switch (*mode) {
        case GameplayMode::Ramps: show(Ramptrack, true); break;
        case GameplayMode::Impossible: show(Impossibletrack, true); break;
        case GameplayMode::Death: show(DeathTrack, true); break;
      }
    }
  }
}

// The counter is the highest playable index from 0, so both ends are inclusive: counter 3 with ten
// buttons and ten locks opens indices 0 to 3, and counter 12 stops at 9. A negative counter or an
// empty list opens nothing. Entries above the counter are not touched and keep the state they
// already had.
void LGENQ::unlockLevels(int counter, const std::vector<eng::Button*>& buttons, const std::vector<eng::Object*>& locks) {
  // A counter reaches the mode's level count after its last level, one past the end of the lists.
  const int last = int(std::min(buttons.size(), locks.size())) - 1;
  for (int i = 0; i <= counter && i <= last; ++i) {
    if (buttons[std::size_t(i)]) buttons[std::size_t(i)]->interactable = true;
    show(locks[std::size_t(i)], false);
  }
}

// Runs the fill that LevelSelection starts by setting isloading. At 4 per second up to 20, a bar
// starting from 0 takes about 5 seconds of game time. The flag drops before the routine starts, so
// the scene load is requested once and cancelLoading no longer acts.
void LGENQ::update() {
  if (!isloading || !loadingbar) return;
  loadingbar->setValue(loadingbar->value() + kFillRate * engine().time().deltaTime());
  if (loadingbar->value() >= kLoadedValue) {
    isloading = false;
    startRoutine("Onload");
  }
}

eng::Routine LGENQ::Onload() {
  co_await eng::WaitSeconds(0.001f);
  engine().loadScene(SceneNames::GamePlay);
}

void LGENQ::OnPlay() {
  show(MainPanel, false);
  show(modeSelection, true);
}

// Stores the mode as well as showing its list, because cancelLoading and the return from a run
// read it back to choose which list to show.
void LGENQ::openMode(eng::Object* track, int mode) {
  show(modeSelection, false);
  show(track, true);
  engine().store().setInt(ProgressKeys::Mode, mode);
}

void LGENQ::Rampstracks() { openMode(Ramptrack, storedValue(GameplayMode::Ramps)); }
void LGENQ::Impossibletracks() { openMode(Impossibletrack, storedValue(GameplayMode::Impossible)); }
void LGENQ::DeathTracks() { openMode(DeathTrack, storedValue(GameplayMode::Death)); }

// Only records the level, counted from 0, and raises the flag; update does the loading. All three
// lists are hidden because the call doesn't say which one was open.
void LGENQ::LevelSelection(int num) {
  engine().store().setInt(ProgressKeys::LevelNumber, num);
  show(Impossibletrack, false);
  show(Ramptrack, false);
  show(DeathTrack, false);
  show(LoadingPanel, true);
  isloading = true;
}

// Undoes LevelSelection while the bar is filling. Once update has cleared the flag, this returns
// at once and leaves the pending scene load alone.
void LGENQ::cancelLoading() {
  if (!isloading) return;
  isloading = false;
  // Without the reset, the next level chosen would continue from the partly filled bar.
  if (loadingbar) loadingbar->setValue(0);
  show(LoadingPanel, false);
  const auto mode = storedGameplayMode(engine().store());
  if (!mode) return show(MainPanel, true);  // an edited store: never leave the player on no screen
  switch (*mode) {
    case GameplayMode::Ramps: show(Ramptrack, true); break;
    case GameplayMode::Impossible: show(Impossibletrack, true); break;
    case GameplayMode::Death: show(DeathTrack, true); break;
  }
}

// Hides every list and the mode panel, so it works from any of them; MenuBackKey also calls it
// from the mode panel.
void LGENQ::LevelBackbtn() {
  show(MainPanel, true);
  show(Ramptrack, false);
  show(Impossibletrack, false);
  show(DeathTrack, false);
  show(modeSelection, false);
}

void LGENQ::OnQuit() {
  show(MainPanel, false);
  show(QuitPanel, true);
}

void LGENQ::OnQuitYes() { engine().quit(); }

void LGENQ::OnQuitNo() {
  show(QuitPanel, false);
  show(MainPanel, true);
}

// Any value other than exactly 0 counts as on, so a stored 0.5 becomes 0 at the first press and 1
// at the second. Store, buttons and listener volume change together; soundoffbtn is the one
// visible while sound is on.
void LGENQ::soundfun() {
  eng::PreferencesStore& store = engine().store();
  if (store.getFloat(ProgressKeys::Sound) == 0.0f) {
    store.setFloat(ProgressKeys::Sound, 1.0f);
    show(soundoffbtn, true);
    show(soundonbtnb, false);
    engine().setListenerVolume(1.0f);
  } else {
    store.setFloat(ProgressKeys::Sound, 0.0f);
    show(soundoffbtn, false);
    show(soundonbtnb, true);
    engine().setListenerVolume(0.0f);
  }
}

// The settings are read from game.ini at each press. A bad host or an empty id gives no address,
// and then nothing is opened.
void LGENQ::rateUs() {
  if (auto address = appPageAddress(loadStoreLinkSettings(engine().app().dataPath()))) openStoreAddress(engine(), *address);
}

void LGENQ::moreApps() {
  if (auto address = developerPageAddress(loadStoreLinkSettings(engine().app().dataPath())))
    openStoreAddress(engine(), *address);
}

// Onload must stay registered under this exact text, since update starts the routine by name.
void LGENQ::bind(eng::Bindings& b) {
  b.op("OnPlay", &LGENQ::OnPlay)
      .op("Rampstracks", &LGENQ::Rampstracks)
      .op("Impossibletracks", &LGENQ::Impossibletracks)
      .op("DeathTracks", &LGENQ::DeathTracks)
      .op("LevelSelection", &LGENQ::LevelSelection)
      .op("LevelBackbtn", &LGENQ::LevelBackbtn)
      .op("OnQuit", &LGENQ::OnQuit)
      .op("OnQuitYes", &LGENQ::OnQuitYes)
      .op("OnQuitNo", &LGENQ::OnQuitNo)
      .op("soundfun", &LGENQ::soundfun)
      .op("rateUs", &LGENQ::rateUs)
      .op("moreApps", &LGENQ::moreApps)
      .routine("Onload", &LGENQ::Onload);
}
