// The scene list. Until the game's own scenes exist, the engine demo stands in at build index 0.
#include "scenes/SceneList.h"

#include "engine/core/SceneRegistry.h"
#include "scenes/EngineDemoScene.h"

void registerScenes(eng::SceneRegistry& registry) { registry.add("EngineDemo", buildEngineDemoScene); }
