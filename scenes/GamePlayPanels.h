// The screens of "GamePlay": showroom, driving controls, countdown, pause, fail, level complete, loading.
#pragma once

namespace eng {
class Scene;
}
class MAPlayUI;
class CountDown;

/// Builds the UI and fills the controller's and the countdown's UI fields.
void buildGamePlayPanels(eng::Scene& scene, MAPlayUI& controller, CountDown& countDown);
