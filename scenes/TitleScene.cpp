// Title card layout.
#include "scenes/TitleScene.h"

#include "engine/core/Scene.h"
#include "engine/ui/UiBuilder.h"
#include "progress/TitleScreen.h"
#include "scenes/MenuArt.h"
#include "scenes/UiKit.h"

// Adds the TitleScreen behaviour, then a canvas with a stretched backdrop and two centred labels,
// drawn over it.
void buildTitleScene(eng::Scene& scene) {
  scene.createObject("TitleScreen")->add<TitleScreen>();
  eng::Object* root = ui::canvas(scene, "TitleCanvas");
  eng::UiBuilder::image(*root, {.name = "Background", .sprite = menuBackdrop(), .place = {.stretch = true},
                                .preserveAspect = false});
  // The labels' positions are 120 units apart, just over half of both heights together (85 + 30 =
  // 115).
  ui::label(root, "GameTitle", "STUNT DRIVE", {{0.5f, 0.5f}, {0, 60}, {1100, 170}}, 140, ui::color::Yellow);
  ui::label(root, "Tagline", "GET READY TO JUMP", {{0.5f, 0.5f}, {0, -60}, {900, 60}}, 38, ui::color::White, false);
}
