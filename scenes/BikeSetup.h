// The motorbike's set-up in "GamePlay": the control hub on "gameScenario", the bike's physics and
// behaviours on "rigid_bike", the rider and his ragdoll, the touch panel, gauges and chase camera.
#pragma once

namespace eng {
class Scene;
}
namespace cars {
class CarCamera;
class CarControls;
}  // namespace cars
class MAPlayUI;
class CountDown;

void buildBikeSetup(eng::Scene& scene, MAPlayUI& controller, CountDown& countDown, cars::CarCamera* carCamera,
                    cars::CarControls* carControls);
