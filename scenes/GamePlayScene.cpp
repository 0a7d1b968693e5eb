// GamePlay: the controller with its countdown, the world and the screens, wired together.
#include "scenes/GamePlayScene.h"

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "gameplay/CountDown.h"
#include "engine/anim/Animator.h"
#include "gameplay/MAPlayUI.h"
#include "gameplay/PauseKey.h"
#include "packages/cars/CarCamera.h"
#include "scenes/BikeSetup.h"
#include "scenes/CarEffectsSetup.h"
#include "scenes/CarSetup.h"
#include "scenes/CustomCourseSlot.h"
#include "scenes/StartOnPiece.h"
#include "scenes/GamePlayPanels.h"
#include "scenes/GamePlayWorld.h"
#include "scenes/GameSounds.h"
#include "scenes/LevelEvents.h"
#include "scenes/ReplaySetup.h"
#include "scenes/Scenery.h"
#include "scenes/VehicleModels.h"

// Assembles the scene in dependency order around one controller object. World building returns the
// levels, cameras and bases that the controller keeps, and the panel builder then fills its UI
// fields. Controls, effects, bike and level events read those fields, so they come after both. An
// optional custom course is read once at the start and affects the world, the title and the start
// position.
void buildGamePlayScene(eng::Scene& scene) {
  // Its own object doubles as the base of several levels, so it carries a ground of its own.
  eng::Object* controllerObject = scene.createObject("MAPlayUI");
  // The mesa added below is a child with its top at local height 0, so it lies at y = -400, 440
  // units under the spawn point.
  controllerObject->transform().setPosition({0, -400, 0});
  MAPlayUI& controller = *controllerObject->add<MAPlayUI>();
  CountDown& countDown = *controllerObject->add<CountDown>();
  PauseKey& backKey = *controllerObject->add<PauseKey>();
  backKey.controller = &controller;
  countDown.timeLeft = kCountdownStart;
  countDown.setEnabled(false);
  addControllerGround(scene, controllerObject);

  // A player's course plays in a shipped level's place, raising none of the modes' progress.
  const std::optional<CustomCourseSlot> custom = customCourseSlot(scene.engine());
  if (custom) {
    controller.customRun = custom->run;
    customRunPlayed(scene.engine());
  }
  // The hooks share state with this local object, so they outlive it; kill zones made before
  // build() queue there for their references.
  LevelEvents levelEvents;
  GamePlayWorld world = buildGamePlayWorld(scene, levelEvents.hooks(), custom);
  controller.levels = world.levels;
  controller.levels2 = world.levels2;
  controller.levels3 = world.levels3;
  controller.Endpoint = world.Endpoint;
  controller.bbase = world.bbase;
  controller.boundery = world.boundery;
  controller.carscam = world.carscam;
  controller.drivecam = world.drivecam;
  // Order matters: level events pair index k here with vehicleDefs()[k] and recognise the bike by
  // its index.
  controller.CarModle = buildVehicles(scene, kSpawnPoint);

  buildGamePlayPanels(scene, controller, countDown);
  if (custom)
    if (eng::Object* title = scene.findAny("CompleteDialogTitle"))
      if (auto* text = title->get<eng::Text>()) text->text = "COURSE COMPLETE!";
  backKey.completePanel = scene.findAny("CompletePanel");

  auto* followCamera = world.drivecam->add<cars::CarCamera>();
  // RcPanel and uianim are dereferenced unchecked, so the panels must already exist.
  cars::CarControls* controls = buildCarControls(*controller.RcPanel, controller.uianim->object(), *controller.uianim, followCamera);
  rigVehicles(scene, controller.CarModle, followCamera, controls);
  addCarEffects(scene, controller.CarModle, *controller.RcPanel);
  buildBikeSetup(scene, controller, countDown, followCamera, controls);
  buildTestDrive(scene);
  // Looks up "bikecam" by name and hands queued kill zones their panels.
  levelEvents.build(scene, controller, world);
  buildScenery(scene, *world.bbase);
  addReplays(scene, controller, countDown, world);
  // Piece 0 keeps the normal start on the deck.
  if (custom && custom->choice.startPiece > 0) addStartOnPiece(scene, controller, custom->choice.startPiece);
}
