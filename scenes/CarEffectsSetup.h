// The effects of the gameplay scene's cars: shared particle systems and skid marks, an effects driver on
// every car, and the speed readout on the driving controls.
#pragma once

#include <vector>

namespace eng {
class Object;
class Scene;
}  // namespace eng

/// Call after the cars are rigged; rcPanel is the panel of the driving controls.
void addCarEffects(eng::Scene& scene, const std::vector<eng::Object*>& vehicles, eng::Object& rcPanel);
