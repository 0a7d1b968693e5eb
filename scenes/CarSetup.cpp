// Car set-up for the gameplay scene.
#include "scenes/CarSetup.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSkin.h"
#include "gameplay/DrivingInputRule.h"
#include "gameplay/MAPlayUI.h"
#include "level/GCnewone.h"
#include "level/AirShadow.h"
#include "level/HandleTyreGrip.h"
#include "level/nos.h"
#include "packages/cars/CarCamera.h"
#include "packages/cars/CarControls.h"
#include "packages/cars/CarController.h"
#include "packages/cars/CarRig.h"
#include "packages/cars/SteeringWheel.h"
#include "packages/cars/TouchButton.h"
#include "scenes/GamePlayWorld.h"
#include "scenes/GameSounds.h"
#include "scenes/Shapes.h"
#include "scenes/UiKit.h"
#include "scenes/VehicleModels.h"
#include "scenes/VehicleTuning.h"

namespace {
using eng::Icon;
using eng::Object;
using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

// Centre and size of the hull box, in the car's own space. The centre sits half the height above
// bottom, so the underside lies exactly at bottom. With wheel radius 0.4, body 0.6 and cabin 0.5,
// an ordinary car gets bottom 0.3, height 0.6 + 0.4 = 1.0 and centre y 0.8; a Monster's underside
// rises to 0.6.
cars::CarBodyShape bodyShapeOf(const VehicleDef& d) {
  const float bottom = d.wheelRadius * (d.kind == VehicleKind::Monster ? 1.5f : 0.75f);
  const float height = d.bodyHeight + d.cabinHeight * 0.8f;
  return {{0, bottom + height / 2, 0}, {d.width, height, d.length}};
}

/// A held control: a round-cornered pad with an icon.
cars::TouchButton* pad(Object* parent, const std::string& name, const ui::Place& place, Icon icon, Vec4 color) {
  eng::Image* back = ui::panel(parent, name, place, color);
  ui::icon(&back->object(), name + "Icon", icon, {{0.5f, 0.5f}, {0, 0}, {place.size.x * 0.55f, place.size.y * 0.55f}});
  return back->object().add<cars::TouchButton>();
}
}  // namespace

void rigVehicles(eng::Scene& scene, const std::vector<Object*>& vehicles, cars::CarCamera* followCamera,
                 cars::CarControls* controls) {
  for (std::size_t k = 0; k < vehicles.size(); ++k) {
    if (int(k) == kBikeVehicle || !vehicles[k]) continue;
    Object* car = vehicles[k];
    const VehicleDef& d = vehicleDefs()[k];
    const std::array<Object*, 4> wheels{car->findChild("WheelFL"), car->findChild("WheelFR"), car->findChild("WheelRL"),
                                        car->findChild("WheelRR")};
    cars::CarRigParts parts = cars::rigCar(*car, vehicleTuning(int(k)), bodyShapeOf(d), wheels);
    parts.controller->followCamera = followCamera;
    parts.controller->controls = controls;
    // The cars drive only while their controls are up and the countdown has said "GO".
    parts.controller->inputAllowed = [] { return drivingInputAllowed(MAPlayUI::inst ? MAPlayUI::inst->RcPanel : nullptr); };
    // Off until the first "DownForce" zone, so a run shows the zones doing their work.
    car->add<HandleTyreGrip>()->setEnabled(false);

    auto* engineSound = car->add<eng::AudioSource>();
    engineSound->clip = engineIdleSound(scene.engine());
    engineSound->loop = true;
    engineSound->volume = 0.35f;
    auto* skid = car->add<eng::AudioSource>();
    skid->clip = skidSound(scene.engine());
    skid->loop = true;
    skid->playOnAwake = false;
    skid->volume = 0;
    parts.controller->engineSound = engineSound;
    parts.controller->skidSound = skid;

    // The car's own shadow blob; the controller hides it while the rear-left wheel is in the air.
    Object* shadow = scene.createObject("CarShadow", car);
    shadow->setTag("shadow");
    shadow->transform().setLocalPosition({0, 0.03f, 0});
    shadow->add<eng::BlobShadow>()->size = {d.width * 1.1f, d.length * 1.05f};
    // While that blob is hidden in the air, a fainter one on the ground below shows the height.
    auto* air = scene.createObject("AirShadow", car)->add<AirShadow>();
    air->groundShadow = shadow;
    air->size = {d.width * 1.1f, d.length * 1.05f};
  }
}

cars::CarControls* buildCarControls(Object& rc, Object& drawer, eng::Animator& drawerAnimator, cars::CarCamera* followCamera) {
  auto* controls = rc.add<cars::CarControls>();
  controls->drawer = &drawerAnimator;
  controls->drawerClosed = [] { MAPlayUI::tfunction = false; };
  controls->camera = followCamera;

  controls->accelerator = pad(&rc, "Accelerator", {{1, 0}, {-110, 130}, {150, 190}}, Icon::ArrowUp, ui::color::Green);
  controls->brakePedal = pad(&rc, "BrakePedal", {{1, 0}, {-280, 110}, {150, 150}}, Icon::ArrowDown, ui::color::Red);
  eng::Image* handbrake = ui::panel(&rc, "Handbrake", {{1, 0}, {-195, 300}, {150, 90}}, ui::color::Slate);
  ui::label(&handbrake->object(), "HandbrakeText", "BRAKE", {{0.5f, 0.5f}, {0, 0}, {140, 80}}, 28);
  controls->handbrakeButton = handbrake->object().add<cars::TouchButton>();

  Object* buttons = ui::node(&rc, "SteerButtons", {{0, 0}, {230, 120}, {420, 180}});
  controls->steerLeft = pad(buttons, "SteerLeft", {{0, 0.5f}, {90, 0}, {160, 160}}, Icon::ArrowLeft, ui::color::Slate);
  controls->steerRight = pad(buttons, "SteerRight", {{1, 0.5f}, {-90, 0}, {160, 160}}, Icon::ArrowRight, ui::color::Slate);

  Object* tilt = ui::node(&rc, "SteerTilt", {{0, 0}, {230, 90}, {420, 80}});
  ui::label(tilt, "TiltHint", "TILT TO STEER", {{0.5f, 0.5f}, {0, 0}, {420, 70}}, 30);

  Object* wheelGroup = ui::node(&rc, "SteerWheel", {{0, 0}, {190, 190}, {300, 300}});
  eng::Image* rim = ui::panel(wheelGroup, "WheelRim", {{0.5f, 0.5f}, {0, 0}, {280, 280}}, ui::color::Slate);
  rim->sprite = eng::UiSkin::get().knob();
  ui::icon(&rim->object(), "WheelMark", Icon::ArrowUp, {{0.5f, 1}, {0, -40}, {70, 70}});
  controls->wheel = rim->object().add<cars::SteeringWheel>();

  Object* stick = ui::node(&rc, "SteerJoystick", {{0, 0}, {190, 190}, {280, 280}});
  eng::Image* ring = ui::panel(stick, "JoystickRing", {{0.5f, 0.5f}, {0, 0}, {260, 260}}, {0.2f, 0.24f, 0.34f, 0.7f});
  ring->sprite = eng::UiSkin::get().knob();
  eng::Image* knob = ui::panel(&ring->object(), "JoystickKnob", {{0.5f, 0.5f}, {0, 0}, {110, 110}}, ui::color::Blue);
  knob->sprite = eng::UiSkin::get().knob();
  knob->raycastTarget = false;
  controls->joystick = ring->object().add<cars::TouchJoystick>();
  controls->joystick->knob = &knob->object();

  controls->steeringGroups[0] = buttons;
  controls->steeringGroups[1] = tilt;
  controls->steeringGroups[2] = wheelGroup;
  controls->steeringGroups[3] = stick;

  // Rows packed tight enough to leave the drawer's foot to the player's two rows of settings.
  const char* captions[4] = {"BUTTONS", "TILT", "WHEEL", "JOYSTICK"};
  const auto row = [](int i) { return ui::Place{{0.5f, 1}, {0, -118.0f - 68.0f * float(i)}, {270, 58}}; };
  for (int i = 0; i < 4; ++i)
    ui::button(&drawer, *controls, {"SteeringType[" + std::to_string(i) + "]", captions[i], row(i), ui::color::Blue, 26, "SetSteeringType", i, {}});
  ui::button(&drawer, *controls, {"CameraView", "CAMERA VIEW", row(4), ui::color::Purple, 26, "SwitchCamera", {}, {}});
  // The CAM button keeps its camera reverse and also steps to the next view, so a press is seen.
  if (Object* cam = rc.findChild("CameraButton"))
    if (auto* button = cam->get<eng::Button>()) button->onClick(*controls, "SwitchCamera");
  // The drawer slides in over the left steering controls: it goes last among the panel's children, so
  // it is drawn over them and takes the taps on its buttons (the scene is still being built, so the
  // move calls nothing).
  drawer.setParent(nullptr, false);
  drawer.setParent(&rc, false);
  return controls;
}

// Everything hangs under one object at the spawn point, so the positions below are offsets from
// there. Along z a car meets the "DownForce" zone at 6, the pickup under the boost marker at 14
// and the "UpForce" zone at 42.
void buildTestDrive(eng::Scene& scene) {
  // Every level starts on the same deck, so one test drive serves them all.
  Object* area = scene.createObject("TestDrive");
  area->transform().setPosition(kSpawnPoint + Vec3(0, 0, 0));

  Object* pickup = scene.createObject("NitroPickup", area);
  pickup->transform().setLocalPosition({0, 1.6f, 14});
  auto* sprite = pickup->add<eng::SpriteRenderer>();
  sprite->sprite = eng::UiSkin::get().icon(Icon::ArrowUp);
  sprite->color = {1.0f, 0.55f, 0.1f, 1};
  pickup->transform().setLocalScale({2.5f, 2.5f, 1});
  auto* trigger = pickup->add<eng::BoxCollider>();
  trigger->setSize({1.6f, 1.4f, 0.8f});
  // A trigger reports the car's entry without blocking it, so the pickup is driven through.
  trigger->setIsTrigger(true);
  pickup->add<nos>()->Max = 80;

  // Both zones are the same box and differ only in tag and distance. With its centre at 1.5 and a
  // height of 3, the box reaches from the deck's spawn level up to 3; the one at z 6 covers 5.25
  // to 6.75.
  auto zone = [&](const char* name, const char* tag, float z) {
    Object* o = scene.createObject(name, area);
    o->setTag(tag);
    o->transform().setLocalPosition({0, 1.5f, z});
    auto* box = o->add<eng::BoxCollider>();
    box->setSize({16, 3, 1.5f});
    box->setIsTrigger(true);
  };
  zone("DownForceZone", "DownForce", 6);
  zone("UpForceZone", "UpForce", 42);

  // The boost marker: an arrow over the deck that the level start shows and a camera reverse hides.
  Object* marker = scene.createObject("BoostMarker", area);
  // Code that looks the marker up by tag must use this exact spelling.
  marker->setTag("booost");
  marker->transform().setLocalPosition({0, 4.5f, 14});
  Object* arrow = shape::add(scene, marker, "BoostArrow", {shape::Kind::Wedge, {0, 0, 0}, {1.2f, 0.6f, 1.6f}, {0, 0, 0}, ui::color::Yellow});
  // Only the arrow is switched off. The marker stays active, so the component added to it next is
  // not disabled along with the arrow.
  arrow->setActive(false);
  marker->add<GCnewone>();
}
