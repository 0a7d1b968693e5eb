// The gameplay scene "GamePlay": every level of every mode, the showroom and the run panels.
#pragma once

namespace eng {
class Scene;
}

void buildGamePlayScene(eng::Scene& scene);
