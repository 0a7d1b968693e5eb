// The cars' physics and driving controls in the gameplay scene, and the small test drive at the start.
#pragma once

#include <vector>

namespace eng {
class Animator;
class Object;
class Scene;
}  // namespace eng

namespace cars {
class CarCamera;
class CarControls;
}  // namespace cars

/// Rigs every car of the list (not the motorbike) with its tuning, wheels, controller, tyre grip and sounds.
void rigVehicles(eng::Scene& scene, const std::vector<eng::Object*>& vehicles, cars::CarCamera* followCamera,
                 cars::CarControls* controls);

/// The on-screen pedals and the four steering types on RcPanel, and their choices in the settings drawer.
cars::CarControls* buildCarControls(eng::Object& rcPanel, eng::Object& drawer, eng::Animator& drawerAnimator,
                                    cars::CarCamera* followCamera);

/// A nitro pickup, a "DownForce" and an "UpForce" zone and the boost marker on the start deck.
void buildTestDrive(eng::Scene& scene);
