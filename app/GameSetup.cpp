#include "app/GameSetup.h"

#include "app/Services.h"
#include "engine/core/Engine.h"
#include "level/CourseAutopilot.h"
#include "level/CourseKeyDriver.h"
#include "scenes/GamePlayAssets.h"
#include "scenes/SceneList.h"

void setUpGame(eng::Engine& engine, const Options& options, bool headless) {
  CourseAutopilot::demo = options.autopilot && !options.autopilotKeys;
  CourseKeyDriver::demo = options.autopilot && options.autopilotKeys;
  registerScenes(engine.scenes());
  // What the gameplay scene makes by code is made in the first frames (the splash, the menu), not in its load.
  prepareGamePlayAssets(engine);
  installServices(engine, options, headless);
}
