// The daylight every driving scene shares: a blue sky fading to a pale horizon, fog of the horizon's
// colour far out, and a sun high to the front left.
#pragma once

namespace eng {
class Scene;
}

void buildSkyAndSun(eng::Scene& scene);
