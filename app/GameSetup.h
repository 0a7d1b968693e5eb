// The game as the program sets it up: the scenes, what the gameplay scene makes ahead, the services and
// who drives in a demo. The course tool uses the same call, so what it proves holds for the program.
#pragma once

#include "app/Options.h"

namespace eng {
class Engine;
}

/// Chooses the demo driver (before any scene is built) and installs scenes, assets and services.
void setUpGame(eng::Engine& engine, const Options& options, bool headless);
