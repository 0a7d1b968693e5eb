// The program's real scene list in an engine with an in-memory store.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "gameplay/MAPlayUI.h"
#include "scenes/SceneList.h"

struct SceneFixture : ::testing::Test {
  eng::Engine engine;

  void SetUp() override {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    MAPlayUI::isnextClick = false;
    MenuReturn::toCustomList = false;
    MAPlayUI::tfunction = false;
    registerScenes(engine.scenes());
    // The shipped data folder, for the courses.
    if (const char* src = std::getenv("SD_SOURCE_DIR")) engine.app().setDataPath(std::filesystem::path(src) / "data");
  }
  eng::Scene& open(const char* name) {
    EXPECT_TRUE(engine.loadSceneNow(name));
    engine.step(0.02f);
    return *engine.currentScene();
  }
  eng::Object* named(const std::string& name) { return engine.currentScene()->findAny(name); }
};
