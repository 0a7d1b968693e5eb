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
class BikeController;
class BikerAnim;
namespace eng {
class Object;
class Rigidbody;
}  // namespace eng

struct BikeRig {
  BikeController* controller = nullptr;
  eng::Rigidbody* body = nullptr;
  BikerAnim* rider = nullptr;
};

/// Physics, controller, sound, skid marks and the rider (with the ragdoll template "char_ragDoll") on a
/// "rigid_bike" model; the scene needs a "gameScenario" with a controlHub.
BikeRig rigBike(eng::Scene& scene, eng::Object* bike);

void buildBikeSetup(eng::Scene& scene, MAPlayUI& controller, CountDown& countDown, cars::CarCamera* carCamera,
                    cars::CarControls* carControls);
