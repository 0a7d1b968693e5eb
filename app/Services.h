// Wiring of the engine's optional services into the program: platform, modules and script commands.
#pragma once

#include "app/Options.h"

namespace eng {
class Engine;
class ScriptRunner;
}  // namespace eng

/// Sets up the window or headless platform and the process-wide modules.
void installServices(eng::Engine& engine, const Options& options, bool headless);
/// Adds the script commands of the layers above the core (UI taps, texts and so on).
void addScriptCommands(eng::ScriptRunner& runner);
/// Called once after the last frame (screenshots at the end, closing devices).
void finishServices(eng::Engine& engine, const Options& options);
