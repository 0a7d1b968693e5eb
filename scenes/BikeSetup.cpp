// Bike set-up. Tuning of the bike (mass, torque, brakes, springs, crash windows) lives here as the
// bike's scene data; the rules that use it are in bike/.
#include "scenes/BikeSetup.h"

#include "bike/BikeAudio.h"
#include "bike/BikeCourseRider.h"
#include "bike/BikePilot.h"
#include "bike/BikeController.h"
#include "bike/BikeRagdoll.h"
#include "bike/BikeSkid.h"
#include "bike/BikerAnim.h"
#include "bike/SkidMarksDestr.h"
#include "bike/SpeedoMeter.h"
#include "bike/camSwitcher.h"
#include "bike/controlHub.h"
#include "bike/keyboardControls.h"
#include "bike/mobileControls.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"
#include "engine/core/GeneratedAssets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/image/Texture.h"
#include "engine/ui/UiSkin.h"
#include "gameplay/BikeControlsSwitch.h"
#include "gameplay/CountDown.h"
#include "gameplay/MAPlayUI.h"
#include "scenes/GameSounds.h"
#include "level/CourseAutopilot.h"
#include "packages/cars/CarCamera.h"
#include "packages/cars/CarControls.h"
#include "packages/cars/TouchButton.h"
#include "scenes/BikeDials.h"
#include "scenes/BikeModel.h"
#include "scenes/GamePlayWorld.h"
#include "scenes/Shapes.h"
#include "scenes/UiKit.h"
#include "scenes/VehicleModels.h"

namespace {
using eng::Object;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

void rigWheel(eng::WheelCollider& w, float spring) {
  w.radius = bike_model::kWheelRadius;
  w.mass = 15;
  w.suspensionDistance = bike_model::kTravel;
  w.suspensionSpring = {spring, 2400, 0.5f};
  w.forwardFriction = {0.4f, 1.2f, 0.8f, 0.7f, 1};
  w.sidewaysFriction = {0.2f, 1.2f, 0.5f, 0.8f, 1};
  w.wheelDampingRate = 0.3f;
}

// The rider's animator: lean left and right, weight back and forward on top, the reverse push and the
// foot put down at low speed.
eng::AnimatorDef riderAnimation() {
  using eng::AnimProperty;
  using eng::AnimValue;
  auto rot = [](const char* path, Vec4 euler) { return AnimValue{path, AnimProperty::Rotation, euler}; };
  auto pos = [](const char* path, Vec4 p) { return AnimValue{path, AnimProperty::Position, p}; };
  const char* hips = "root/Hips";
  const char* chest = "root/Hips/Spine/Chest";
  eng::AnimStateDef lean{"Lean", {}, 0.2f, eng::AnimEase::Linear, {}, {}, true, "lean",
                         {{-1, {rot(hips, {0, 0, 14, 0}), rot(chest, {0, 0, 10, 0}), pos(hips, {-0.1f, 0.06f, 0, 0})}},
                          {0, {rot(hips, {0, 0, 0, 0}), rot(chest, {0, 0, 0, 0}), pos(hips, {0, 0.08f, 0, 0})}},
                          {1, {rot(hips, {0, 0, -14, 0}), rot(chest, {0, 0, -10, 0}), pos(hips, {0.1f, 0.06f, 0, 0})}}}};
  eng::AnimStateDef weight{"Weight", {}, 0.2f, eng::AnimEase::Linear, {}, {}, true, "moveAlong",
                           {{-1, {rot(chest, {-28, 0, 0, 0}), pos("root", {0, 0, -0.14f, 0})}},
                            {0, {rot(chest, {0, 0, 0, 0}), pos("root", {0, 0, 0, 0})}},
                            {1, {rot(chest, {30, 0, 0, 0}), pos("root", {0, 0.04f, 0.16f, 0})}}}};
  const char* lThigh = "root/Hips/lUpperLeg";
  const char* lShin = "root/Hips/lUpperLeg/lLeg";
  const char* rThigh = "root/Hips/rUpperLeg";
  const char* rShin = "root/Hips/rUpperLeg/rLeg";
  eng::AnimStateDef push{"Push", {}, 0.2f, eng::AnimEase::Smooth, {},
                         {{0, {rot(lThigh, {-20, 0, -12, 0}), rot(lShin, {10, 0, 0, 0}), rot(rThigh, {-20, 0, 12, 0}), rot(rShin, {10, 0, 0, 0})}},
                          {0.5f, {rot(lThigh, {15, 0, -12, 0}), rot(lShin, {25, 0, 0, 0}), rot(rThigh, {15, 0, 12, 0}), rot(rShin, {25, 0, 0, 0})}},
                          {1, {rot(lThigh, {-20, 0, -12, 0}), rot(lShin, {10, 0, 0, 0}), rot(rThigh, {-20, 0, 12, 0}), rot(rShin, {10, 0, 0, 0})}}}};
  eng::AnimStateDef footDown{"FootDown", {}, 0.2f, eng::AnimEase::Smooth,
                             {rot(lThigh, {-15, 0, -22, 0}), rot(lShin, {12, 0, 0, 0})}};
  eng::AnimatorDef def;
  def.layers = {{"Lean", 1, eng::AnimLayerBlend::Override, {lean}},
                {"Weight", 1, eng::AnimLayerBlend::Additive, {weight}},
                {"Reverse", 0, eng::AnimLayerBlend::Override, {push}},
                {"LowSpeed", 0, eng::AnimLayerBlend::Override, {footDown}}};
  def.leftHand = {"root/Hips/Spine/Chest/lShoulder/lArm", "root/Hips/Spine/Chest/lShoulder/lArm/lForearm",
                  "root/Hips/Spine/Chest/lShoulder/lArm/lForearm/lHand"};
  def.rightHand = {"root/Hips/Spine/Chest/rShoulder/rArm", "root/Hips/Spine/Chest/rShoulder/rArm/rForearm",
                   "root/Hips/Spine/Chest/rShoulder/rArm/rForearm/rHand"};
  def.head = "root/Hips/Spine/Chest/Neck/Head";
  return def;
}

eng::Image* stick(Object* panel, const char* name, const char* caption, const ui::Place& place, float knobSize, Vec4 colour) {
  eng::Image* back = ui::panel(panel, name, place, {0.08f, 0.1f, 0.18f, 0.55f});
  back->sprite = eng::UiSkin::get().knob();
  back->raycastTarget = false;
  // The stick formula wants the background's origin at its bottom-right corner.
  auto* rt = back->object().get<eng::RectTransform>();
  rt->pivot = {1, 0};
  rt->anchoredPosition += Vec2(place.size.x / 2, -place.size.y / 2);
  eng::Image* knob = ui::panel(&back->object(), std::string(name) + "Knob", {{0.5f, 0.5f}, {0, 0}, {knobSize, knobSize}}, colour);
  knob->sprite = eng::UiSkin::get().knob();
  knob->raycastTarget = false;
  // Where a finger presses: the whole background, named as the touch source expects.
  eng::Image* area = ui::panel(&back->object(), "Stick", {{0.5f, 0.5f}, {0, 0}, place.size}, {1, 1, 1, 0}, false);
  area->object().get<eng::RectTransform>()->stretch();
  eng::Text* t = ui::label(&back->object(), std::string(name) + "Caption", caption, {{0.5f, 1}, {0, knobSize / 2 + 18}, {200, 30}}, 22);
  t->raycastTarget = false;
  return back;
}

void bikeButton(Object* panel, const char* name, const char* caption, float x, Vec4 colour) {
  eng::Image* b = ui::panel(panel, name, {{0, 0}, {x, 58}, {96, 84}}, colour);
  eng::Text* t = ui::label(&b->object(), std::string(name) + "Caption", caption, {{0.5f, 0.5f}, {0, 0}, {92, 60}}, 24);
  t->raycastTarget = false;
}

mobileControls* buildBikePanel(Object& bikepanel, const BikeInputGate& gate) {
  auto* touch = bikepanel.add<mobileControls>();
  touch->gate = gate;
  touch->gate.panel = nullptr;  // the panel itself takes no events while hidden
  touch->bgImgJoyRight = stick(&bikepanel, "JoyRight", "DRIVE", {{1, 0}, {-150, 370}, {220, 220}}, 92, ui::color::Green);
  touch->bgImgJoyLeft = stick(&bikepanel, "JoyLeft", "WEIGHT", {{0, 0}, {165, 84}, {250, 148}}, 70, ui::color::Orange);
  bikeButton(&bikepanel, "Button_X", "BRAKE", 360, ui::color::Red);
  bikeButton(&bikepanel, "Button_rev", "REV", 466, ui::color::Slate);
  bikeButton(&bikepanel, "Button_E", "ESP", 572, ui::color::Green);
  bikeButton(&bikepanel, "Button_R", "RESET", 678, ui::color::Orange);
  bikeButton(&bikepanel, "Button_Rf", "FULL", 784, ui::color::Purple);
  return touch;
}

Object* skidDecal(eng::Scene& scene) {
  Object* decal = scene.createObject("skidMark");
  shape::add(scene, decal, "Mark", {shape::Kind::Box, {0, 0, 0}, {0.13f, 0.004f, 0.32f}, {}, {0.05f, 0.05f, 0.05f, 1}});
  decal->add<SkidMarksDestr>();
  decal->setActive(false);
  return decal;
}
}  // namespace

BikeRig rigBike(eng::Scene& scene, Object* bike) {
  // Physics: a hull under tank and seat (kept narrow, clear of the rider's legs) and two wheels.
  Object* hull = scene.createObject("BikeHull", bike);
  // Finish, hazards and zones test the tag of the collider that enters them.
  hull->setTag("Player");
  hull->transform().setLocalPosition({0, 0.33f - bike_model::kChassisDrop, 0.05f});
  hull->add<eng::BoxCollider>()->setSize({0.12f, 0.4f, 1.1f});
  auto* body = bike->add<eng::Rigidbody>();
  body->setMass(200);
  Object* frontMount = bike->findChild("Chassis/coll_front_wheel");
  Object* rearMount = bike->findChild("Chassis/coll_rear_wheel");
  auto* front = frontMount->add<eng::WheelCollider>();
  auto* rear = rearMount->add<eng::WheelCollider>();
  rigWheel(*front, 22000);
  // A sticky front tyre: hard braking can stand the bike on its nose.
  front->forwardFriction = {0.35f, 2.6f, 0.8f, 2.4f, 1};
  rigWheel(*rear, 24000);
  // The weight sits below the ground line, so throttle moves load off the rear wheel, not onto it: the rear
  // tyre gets the grip to put the power down all the same.
  rear->forwardFriction = {0.4f, 1.7f, 0.9f, 1.4f, 1};

  auto* b = bike->add<BikeController>();
  b->coll_frontWheel = front;
  b->coll_rearWheel = rear;
  b->meshFrontWheel = frontMount->child(0);
  b->meshRearWheel = rearMount->child(0);
  b->CoM = &bike->findChild("CoM")->transform();
  b->normalCoM = -0.9f;
  b->CoMWhenCrahsed = 0.3f;
  b->rearPendulumn = &bike->findChild("Chassis/rearPendulumn")->transform();
  b->steeringWheel = &bike->findChild("Chassis/steeringWheel")->transform();
  b->suspensionFront_down = &bike->findChild("Chassis/steeringWheel/suspensionFront_down")->transform();
  b->frontBrakePower = 160;
  b->EngineTorque = 16;
  b->airRes = 0.6f;
  b->GearRatio = {19, 14, 11, 9, 7.8f, 7};
  b->MaxEngineRPM = 9000;
  b->EngineRedline = 9500;
  b->MinEngineRPM = 3000;
  b->crashAngle01 = 70;
  b->crashAngle02 = 290;
  b->crashAngle03 = 70;
  b->crashAngle04 = 290;
  // Every run starts on the stand; a full restart brings the bike back there.
  b->fullRestartPosition = kSpawnPoint + Vec3(0, 1, 0);

  auto* engineSource = bike->add<eng::AudioSource>();
  // Synthesised once per process and shared with the cars (idle, skid).
  eng::Engine& engine = bike->scene().engine();
  engineSource->clip = engineIdleSound(engine);
  engineSource->loop = true;
  engineSource->playOnAwake = false;
  auto* audio = bike->add<BikeAudio>();
  audio->engineStartSound = sharedSound(engine, "engine start", eng::SoundSynth::engineStart);
  audio->gearingSound = sharedSound(engine, "gear change", eng::SoundSynth::gearChange);
  audio->IdleRPM = engineIdleSound(engine);
  audio->highRPM = sharedSound(engine, "engine high", eng::SoundSynth::engineHigh);
  audio->skid = skidSound(engine);
  auto* skid = bike->add<BikeSkid>();
  skid->linkToBike = b;
  skid->skidMarkDecal = skidDecal(scene);

  // The rider and the ragdoll template he leaves behind in a crash.
  Object* rider = bike->findChild("biker");
  rider->add<eng::Animator>()->setDescription(riderAnimation());
  auto* anim = rider->add<BikerAnim>();
  anim->camPoint = &bike->findChild("Chassis/camPoint")->transform();
  Object* poi = scene.createObject("poi01");
  poi->transform().setPosition(kSpawnPoint + Vec3(0, 1.5f, 46));  // the launch ramp of the start deck
  anim->poi01 = &poi->transform();
  anim->distanceToPoi = 14;
  anim->IK_leftHandTarget = &bike->findChild("Chassis/steeringWheel/IK_leftHandTarget")->transform();
  anim->IK_rightHandTarget = &bike->findChild("Chassis/steeringWheel/IK_rightHandTarget")->transform();
  anim->fakeCharPhysJoint = &bike->findChild("fakeCharPhysJoint")->transform();
  anim->bikeRideOn = bike;
  Object* ragdoll = buildRiderBones(scene, nullptr, "char_ragDoll");
  ragdoll->add<BikeRagdoll>()->inheritFrom = body;
  ragdoll->setActive(false);
  anim->ragDoll = ragdoll;

  return {b, body, anim};
}

void buildBikeSetup(eng::Scene& scene, MAPlayUI& controller, CountDown& countDown, cars::CarCamera* carCamera,
                    cars::CarControls* carControls) {
  if (std::size_t(kBikeVehicle) >= controller.CarModle.size()) return;
  Object* bike = controller.CarModle[std::size_t(kBikeVehicle)]->findChild("rigid_bike");
  if (!bike || !controller.bikepanel || !controller.drivecam) {
    eng::logError("buildBikeSetup(): no \"rigid_bike\" model or no bike panel; the bike is not rigged");
    return;
  }
  const BikeInputGate gate{controller.bikepanel, &countDown};

  Object* scenario = scene.createObject("gameScenario");
  scenario->add<controlHub>();
  scenario->add<keyboardControls>()->gate = gate;
  // After the player's sources, so that an autopilot's wishes win while it drives.
  scenario->add<BikePilot>()->gate = gate;
  // The courses' autopilot for the bike: on in the demo (as the cars' one is), else when a script engages it.
  auto* rider = scenario->add<BikeCourseRider>();
  rider->holdWhileActive = "CarSelectionPanel";
  rider->setEnabled(CourseAutopilot::demo);

  // The gauges are made before the bike's behaviours: they draw first, and the readout's digits show
  // on their faces.
  auto* speedo = controller.bikepanel->add<SpeedoMeter>();
  const BikeDialFaces faces = bikeDialFaces(scene.engine());
  speedo->GUIDashboard = faces.speed;
  speedo->chronoTex = faces.rev;
  speedo->dashboardArrow = faces.needle;

  BikeRig parts = rigBike(scene, bike);
  // The vehicle entry stays on the stand while the bike rides away: its shadow goes with the bike.
  if (Object* shadow = bike->parent()->findChild("Shadow")) shadow->setParent(bike, true);
  parts.controller->readoutPanel = controller.bikepanel;
  if (auto* audio = bike->get<BikeAudio>()) audio->gate = gate;
  // Touch panel and the chase camera on the driving camera.
  buildBikePanel(*controller.bikepanel, gate);
  auto* chase = controller.drivecam->add<camSwitcher>();
  chase->backCamera = controller.drivecam->get<eng::Camera>();
  Object* around = scene.createObject("aroundCamera", controller.drivecam);
  chase->aroundCamera = around->add<eng::Camera>();
  chase->aroundCamera->setEnabled(false);
  around->setActive(false);
  chase->cameraTarget = &bike->findChild("Chassis/cameraTarget")->transform();
  chase->setEnabled(false);

  auto* sw = controller.object().add<BikeControlsSwitch>();
  sw->controller = &controller;
  sw->bikeOnly = {chase};
  if (carCamera) sw->carOnly.push_back(carCamera);
  if (carControls) {
    sw->carOnly.push_back(carControls);
    for (cars::TouchButton* t : {carControls->accelerator, carControls->brakePedal, carControls->handbrakeButton})
      if (t) sw->carOnlyObjects.push_back(&t->object());
    for (Object* g : carControls->steeringGroups)
      if (g) sw->carOnlyObjects.push_back(g);
  }
  for (const char* name : {"SettingsButton", "CameraButton", "SpeedReadout"})
    if (Object* o = controller.RcPanel->findChild(name)) sw->carOnlyObjects.push_back(o);
}
