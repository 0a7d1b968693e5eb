// The main menu "MainMenu_Rk": title, mode choice, level lists, quit dialog and loading bar.
#pragma once

namespace eng {
class Scene;
}

void buildMainMenuScene(eng::Scene& scene);
