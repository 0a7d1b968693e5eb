/*
 * Carries one course choice across scene changes in an engine module and decides when it lapses.
 * The choice is kept with the store's mode and level number of that moment. It is dropped when
 * either number differs later, or when a run marked as played gives way to a scene other than
 * gameplay.
 */
#include "editor/CustomRun.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "progress/ProgressKeys.h"
#include "progress/SceneNames.h"

void chooseCustomRun(eng::Engine& engine, CustomRunChoice choice) {
  CustomRunModule& m = engine.module<CustomRunModule>();
  m.choice = std::move(choice);
  m.played = false;
  m.chosenMode_ = engine.store().getInt(ProgressKeys::Mode);
  m.chosenLevel_ = engine.store().getInt(ProgressKeys::LevelNumber);
}

std::optional<CustomRunChoice> customRunToPlay(eng::Engine& engine) {
  CustomRunModule* m = engine.findModule<CustomRunModule>();
  if (!m) return std::nullopt;
  m->dropIfStale();
  return m->choice;
}

void CustomRunModule::dropIfStale() {
  // A custom run writes neither, so a change is the player choosing a shipped level since.
  eng::PreferencesStore& store = engine().store();
  if (choice && (store.getInt(ProgressKeys::Mode) != chosenMode_ || store.getInt(ProgressKeys::LevelNumber) != chosenLevel_)) {
    choice.reset();
    played = false;
  }
}

void customRunPlayed(eng::Engine& engine) {
  if (CustomRunModule* m = engine.findModule<CustomRunModule>()) m->played = m->choice.has_value();
}

void CustomRunModule::beginFrame() {
  dropIfStale();
  const eng::Scene* now = engine().currentScene();
  // A new scene may sit where the old one was; its name tells them apart where it matters.
  if (now == seen_ && (!now || now->name() == seenName_)) return;
  // seen_ is only compared, never dereferenced, since the scene it points to may be gone by the
  // next frame; the name is kept as a copy for the same reason.
  seen_ = now;
  seenName_ = now ? now->name() : std::string();
  // A choice not yet played survives here, so a scene shown between choosing and gameplay does not
  // lose it.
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
