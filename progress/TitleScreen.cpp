// Title hold and hand-over to the main menu.
#include "progress/TitleScreen.h"

#include "engine/core/Engine.h"
#include "progress/SceneNames.h"

void TitleScreen::start() { startRoutine("OpenMenu"); }

eng::Routine TitleScreen::OpenMenu() {
  co_await eng::WaitSeconds(holdSeconds);
  engine().loadScene(SceneNames::MainMenuIndex);
}

void TitleScreen::bind(eng::Bindings& b) { b.routine("OpenMenu", &TitleScreen::OpenMenu); }
