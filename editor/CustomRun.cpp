#include "editor/CustomRun.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "progress/SceneNames.h"

void chooseCustomRun(eng::Engine& engine, CustomRunChoice choice) {
  CustomRunModule& m = engine.module<CustomRunModule>();
  m.choice = std::move(choice);
  m.played = false;
}

void customRunPlayed(eng::Engine& engine) {
  if (CustomRunModule* m = engine.findModule<CustomRunModule>()) m->played = m->choice.has_value();
}

void CustomRunModule::beginFrame() {
  const eng::Scene* now = engine().currentScene();
  // A new scene may sit where the old one was; its name tells them apart where it matters.
  if (now == seen_ && (!now || now->name() == seenName_)) return;
  seen_ = now;
  seenName_ = now ? now->name() : std::string();
  if (played && now && now->name() != SceneNames::GamePlay) {
    choice.reset();
    played = false;
  }
}

std::optional<CustomRunChoice> customRun(const eng::Engine& engine) {
  if (const CustomRunModule* m = engine.findModule<CustomRunModule>()) return m->choice;
  return std::nullopt;
}

void endCustomRun(eng::Engine& engine) {
  if (CustomRunModule* m = engine.findModule<CustomRunModule>()) {
    m->choice.reset();
    m->played = false;
  }
}
