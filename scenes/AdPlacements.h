// Where the adverts go: the facade and the placement components on the menu's and the run's screens, the
// ad start-up and icon loader, the cross-promotion icon and the store-link buttons. One call per scene.
#pragma once

namespace eng {
class Object;
class Scene;
}  // namespace eng
class LGENQ;
class MAPlayUI;

/// Call at the end of the menu's builder, with its canvas.
void attachMenuAds(eng::Scene& scene, eng::Object& canvas, LGENQ& menu);
/// Call at the end of the run panels' builder, with their canvas; adds the reward button, which plays the
/// rewarded video before the controller's rewardvido pays.
void attachGamePlayAds(eng::Scene& scene, eng::Object& canvas, MAPlayUI& controller);
