#include "editor/CustomRun.h"

#include "engine/core/Engine.h"

void chooseCustomRun(eng::Engine& engine, CustomRunChoice choice) { engine.module<CustomRunModule>().choice = std::move(choice); }

std::optional<CustomRunChoice> customRun(const eng::Engine& engine) {
  if (const CustomRunModule* m = engine.findModule<CustomRunModule>()) return m->choice;
  return std::nullopt;
}

void endCustomRun(eng::Engine& engine) {
  if (CustomRunModule* m = engine.findModule<CustomRunModule>()) m->choice.reset();
}
