// Title hold and hand-over to the main menu.
#include "progress/TitleScreen.h"

#include "engine/core/Engine.h"
#include "progress/SceneNames.h"

void TitleScreen::start() {
  // The last run may have left the time scale anywhere; a stalled clock would hold the title for ever.
  engine().time().setTimeScale(1);
  startRoutine("OpenMenu");
}

eng::Routine TitleScreen::OpenMenu() {
  co_await eng::WaitSeconds(holdSeconds);
  engine().loadScene(SceneNames::MainMenuIndex);
}

void TitleScreen::bind(eng::Bindings& b) { b.routine("OpenMenu", &TitleScreen::OpenMenu); }
