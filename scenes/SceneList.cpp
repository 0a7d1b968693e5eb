// The scene list, in build-index order: the consent and splash scene, the main menu, gameplay, the test
// track, the engine's demo, then the course editor.
#include "scenes/SceneList.h"

#include "engine/core/SceneRegistry.h"
#include "progress/SceneNames.h"
#include "scenes/ConsentScene.h"
#include "scenes/EditorScene.h"
#include "scenes/EngineDemoScene.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/TestTrackScene.h"

void registerScenes(eng::SceneRegistry& registry) {
  registry.add(std::string(SceneNames::Consent), buildConsentScene);
  registry.add(std::string(SceneNames::MainMenu), buildMainMenuScene);
  registry.add(std::string(SceneNames::GamePlay), buildGamePlayScene);
  registry.add("TestTrack", buildTestTrackScene);
  registry.add("EngineDemo", buildEngineDemoScene);
  registry.add(std::string(SceneNames::Editor), buildEditorScene);
}
