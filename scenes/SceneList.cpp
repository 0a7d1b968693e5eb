// The scene list, in build-index order: the first scene, the main menu, gameplay, the test track, then the
// engine's demo.
#include "scenes/SceneList.h"

#include "engine/core/SceneRegistry.h"
#include "progress/SceneNames.h"
#include "scenes/EngineDemoScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/TestTrackScene.h"
#include "scenes/TitleScene.h"

void registerScenes(eng::SceneRegistry& registry) {
  registry.add(std::string(SceneNames::Title), buildTitleScene);
  registry.add(std::string(SceneNames::MainMenu), buildMainMenuScene);
  registry.add(std::string(SceneNames::GamePlay), buildGamePlayScene);
  registry.add("TestTrack", buildTestTrackScene);
  registry.add("EngineDemo", buildEngineDemoScene);
}
