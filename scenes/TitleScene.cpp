// Title card layout.
#include "scenes/TitleScene.h"

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "progress/TitleScreen.h"
#include "scenes/UiKit.h"

void buildTitleScene(eng::Scene& scene) {
  scene.createObject("TitleScreen")->add<TitleScreen>();
  eng::Object* root = ui::canvas(scene, "TitleCanvas");
  ui::fill(scene, root, "Background")->add<eng::Image>()->color = ui::color::Night;
  ui::label(scene, root, "GameTitle", "STUNT DRIVE", {{0.5f, 0.5f}, {0, 30}, {1100, 170}}, 132, ui::color::Yellow);
  ui::label(scene, root, "Tagline", "GET READY TO JUMP", {{0.5f, 0.5f}, {0, -90}, {900, 60}}, 36, ui::color::White, false);
}
