// Each engine layer adds its own lines here; keep one block per layer.
#include "app/Services.h"

#include "engine/core/Engine.h"
#include "engine/core/ScriptRunner.h"

void installServices(eng::Engine& engine, const Options& options, bool headless) {
  (void)engine;
  (void)options;
  (void)headless;
}

void addScriptCommands(eng::ScriptRunner& runner) { (void)runner; }

void finishServices(eng::Engine& engine, const Options& options) {
  (void)engine;
  (void)options;
}
