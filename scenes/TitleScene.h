// The first scene (build index 0): the game's title for a moment, then the main menu.
#pragma once

namespace eng {
class Scene;
}

void buildTitleScene(eng::Scene& scene);
