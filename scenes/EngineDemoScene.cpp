// The engine demo scene: a spinning car on a foggy test track, a menu panel, a cash badge and a GUI
// banner, with a heartbeat routine and a Ping operation that the panel's button calls.
#include "scenes/EngineDemoScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gui/Gui.h"
#include "engine/render/BasicShapes.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TrackShapes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"

// Heartbeat is started by the name that bind registers for it, so the text here and the text there
// must stay the same.
void DemoSpinner::start() {
  eng::logInfo("demo: started");
  startRoutine("Heartbeat");
}

void DemoSpinner::update() {
  // Counts the updates so far; Ping reports this number when the panel's button is pressed.
  ++frames;
  // Scaling by the frame time makes the turn 90 degrees per second at any frame rate: a frame of
  // 0.02 s turns the car by 1.8 degrees, and a full turn takes four seconds.
  transform().rotate(eng::Vec3(0, 90.0f * engine().time().deltaTime(), 0));
}

void DemoSpinner::Ping() { eng::logInfo("demo: Ping after " + std::to_string(frames) + " frames"); }

// The loop has no end, and the wait in it is what hands control back to the frame loop; without it
// the first call would never return. The wait stands before the log line, so beat 1 is reported a
// second after the start. The beat number lives in the coroutine and so survives each wait.
eng::Routine DemoSpinner::Heartbeat() {
  for (int beat = 1;; ++beat) {
    co_await eng::WaitSeconds(1.0f);
    eng::logInfo("demo: heartbeat " + std::to_string(beat));
  }
}

// Makes the two methods reachable by text: buildUi names "Ping" for the play button and start
// names "Heartbeat". If a text changes here, its user must change with it.
void DemoSpinner::bind(eng::Bindings& b) {
  b.op("Ping", &DemoSpinner::Ping).routine("Heartbeat", &DemoSpinner::Heartbeat);
}

void DemoBanner::onGUI() {
  const float w = float(eng::Gui::screenWidth());
  // On a screen 1280 wide the box runs from x 525 to 815.
  const eng::Rect r{w * 0.5f - 115, 34, 290, 64};
  // The matrix is kept before the turn and put back after the box, so that the tilt does not carry
  // over to whatever the GUI pass draws next.
  const eng::Mat4 saved = eng::Gui::matrix();
  // Turning about the box's own centre tilts the banner in place; a turn about the screen's origin
  // would also swing it away from its spot.
  eng::Gui::rotateAroundPivot(degrees, r.center());
  eng::GuiStyle style = eng::GuiStyle::box();
  style.fontSize = 30;
  style.bold = true;
  style.alignment = eng::TextAlign::MiddleCenter;
  style.background = {0.86f, 0.16f, 0.2f, 0.95f};
  eng::Gui::box(r, "ENGINE DEMO", style);
  eng::Gui::setMatrix(saved);
}

namespace {
using eng::Vec3;
using eng::Vec4;

// Position and angles are local, so they are world values for scenery without a parent and offsets
// from the car for its parts. Scenery keeps the static default, while parts of the turning car
// must pass false.
eng::Object* solid(eng::Scene& s, const char* name, std::shared_ptr<eng::Mesh> mesh, std::shared_ptr<eng::Material> m,
                   Vec3 at, Vec3 euler = {}, bool isStatic = true, eng::Object* parent = nullptr) {
  eng::Object* o = s.createObject(name, parent);
  o->add<eng::MeshFilter>(std::move(mesh));
  o->add<eng::MeshRenderer>(std::move(m), isStatic);
  o->transform().setLocalPosition(at);
  o->transform().setLocalEulerAngles(euler);
  return o;
}

void buildWorld(eng::Scene& s) {
  eng::RenderSettings& look = s.system<eng::RenderWorld>().settings;
  // The road runs on to z 390, far beyond the fog's end, so its far edge is lost in the fog.
  look.fogStart = 25;
  look.fogEnd = 170;

  eng::Object* cam = s.createObject("Main Camera");
  cam->setTag("MainCamera");
  cam->add<eng::Camera>()->fieldOfView = 55;
  cam->transform().setPosition({5.5f, 3.6f, -9.5f});
  // The direction is worked out from where the camera stands, so the position has to be set first.
  cam->transform().lookAt({0.5f, 0.8f, 3});
  eng::Object* sun = s.createObject("Sun");
  sun->add<eng::Light>();
  sun->transform().setEulerAngles({48, -35, 0});

  auto grass = eng::Material::create("Standard", {0.42f, 0.62f, 0.33f, 1});
  auto asphalt = eng::Material::create("Standard", {0.24f, 0.25f, 0.28f, 1});
  auto stripe = eng::Material::create("Unlit", {0.95f, 0.95f, 0.9f, 1});
  auto ramp = eng::Material::create("Standard", {0.95f, 0.66f, 0.18f, 1});
  auto pipe = eng::Material::create("Standard", {0.32f, 0.62f, 0.95f, 1});
  auto crate = eng::Material::create("Standard", {0.86f, 0.34f, 0.24f, 1});
  auto post = eng::Material::create("Standard", {0.92f, 0.92f, 0.95f, 1});
  // The layers are stacked by height so that no two top faces coincide and flicker: the ground's
  // top is at 0, the road's at 0.07, and the stripes fill 0.07 to 0.09.
  solid(s, "Ground", eng::makeBox({{600, 0.2f, 600}}), grass, {0, -0.1f, 200});
  solid(s, "Road", eng::makeBox({{8, 0.1f, 400}}), asphalt, {0, 0.02f, 190});
  // Stripes 2.5 long every 10 units leave gaps of 7.5; their centres run from z -5 to 385, within
  // the road's -10 to 390.
  for (int i = 0; i < 40; ++i) solid(s, "Stripe", eng::makeBox({{0.25f, 0.02f, 2.5f}}), stripe, {0, 0.08f, -5.0f + 10.0f * float(i)});
  solid(s, "Ramp", eng::makeRamp({6, 10, 2.6f}), ramp, {0, 0, 22});
  solid(s, "HalfPipe", eng::makeHalfPipe({5, 0.4f, 16, 180, 40}), pipe, {-13, 0, 30}, {0, 90, 0});
  solid(s, "Tube", eng::makeTube({3.2f, 0.35f, 18, 360, 40}), post, {0, 0, 60});
  solid(s, "Bend", eng::makeCurvedRoad({8, 0.3f, 30, 70, 6, 1.5f, 0}), asphalt, {8, 0.1f, 95}, {0, 0, 0});
  // Rows stand 11 apart, from z 6 to 149. Crates and posts are placed at half their height (0.7 of
  // 1.4, 1.1 of 2.2) so that they rest on the ground.
  for (int i = 0; i < 14; ++i) {
    const float z = 6.0f + 11.0f * float(i);
    solid(s, "Crate", eng::makeBox({{1.4f, 1.4f, 1.4f}}), crate, {6.5f, 0.7f, z}, {0, 20.0f * float(i), 0});
    solid(s, "Post", eng::makeCylinder({0.18f, 2.2f, 14, true}), post, {-5.5f, 1.1f, z});
  }

  // The spinner is a little car: a body, a cabin and four wheels.
  eng::Object* car = s.createObject("Spinner");
  car->transform().setPosition({0, 0, 1});
  // The behaviour sits on the parent object, so turning that one transform carries body, cabin,
  // wheels and shadow along.
  car->add<DemoSpinner>();
  auto paint = eng::Material::create("Standard", {0.9f, 0.12f, 0.16f, 1});
  paint->setSmoothness(0.7f);
  auto glass = eng::Material::create("Standard", {0.15f, 0.2f, 0.28f, 1});
  glass->setSmoothness(0.9f);
  auto wheelMat = eng::Material::create();
  solid(s, "Body", eng::makeBox({{1.8f, 0.55f, 3.9f}}), paint, {0, 0.62f, 0}, {}, false, car);
  solid(s, "Cabin", eng::makeBox({{1.5f, 0.5f, 1.9f}}), glass, {0, 1.13f, -0.25f}, {}, false, car);
  auto wheel = eng::makeWheel({0.38f, 0.3f});
  // The four wheels share one mesh. The lowest bit of i picks the side and i < 2 the axle: wheel 0
  // is at x -0.92, z 1.25 and wheel 3 at x 0.92, z -1.25.
  for (int i = 0; i < 4; ++i)
    solid(s, "Wheel", wheel, wheelMat, {i % 2 ? 0.92f : -0.92f, 0.38f, i < 2 ? 1.25f : -1.25f}, {}, false, car);
  eng::Object* shadow = s.createObject("Shadow", car);
  shadow->add<eng::BlobShadow>()->size = {2.6f, 5.0f};
}

void buildUi(eng::Scene& s, DemoSpinner& spinner) {
  using namespace eng;
  Object* canvas = UiBuilder::canvas(s);
  // A place is the anchor, the centre's offset from it and the size: 250 from the left edge with a
  // width of 420 puts the panel's left side at 40.
  Object* panel = UiBuilder::panel(*canvas, {.name = "MenuPanel", .place = {{0, 0.5f}, {250, 20}, {420, 470}}});
  UiBuilder::text(*panel, {.name = "Title", .text = "STUNT DRIVE", .place = {{0.5f, 1}, {0, -58}, {380, 64}}, .fontSize = 46,
                           .color = {1.0f, 0.84f, 0.25f, 1}});
  UiBuilder::text(*panel, {.name = "Subtitle", .text = "Ramps, tubes and loops", .place = {{0.5f, 1}, {0, -104}, {380, 36}},
                           .fontSize = 22, .color = {0.8f, 0.86f, 1.0f, 1}, .bold = false});
  Object* play = UiBuilder::button(*panel, {.name = "PlayButton", .label = "PLAY", .icon = Icon::Play,
                                            .place = {{0.5f, 1}, {0, -190}, {300, 92}}, .fontSize = 38});
  // The button finds the operation by its text, so it depends on DemoSpinner::bind.
  play->get<Button>()->onClick(spinner, "Ping");
  UiBuilder::button(*panel, {.name = "ShopButton", .label = "LOCKED", .icon = Icon::Lock,
                             .place = {{0.5f, 1}, {0, -292}, {300, 80}}, .color = {0.25f, 0.55f, 0.98f, 1}, .fontSize = 30,
                             .interactable = false});
  UiBuilder::text(*panel, {.name = "LoadingLabel", .text = "Loading 65%", .place = {{0.5f, 0}, {0, 92}, {360, 34}},
                           .fontSize = 22, .alignment = TextAlign::MiddleLeft, .bold = false});
  // The bar's value and the label's "65%" are set separately; change both together.
  UiBuilder::slider(*panel, {.name = "LoadingBar", .place = {{0.5f, 0}, {0, 56}, {360, 30}}, .value = 0.65f});

  Object* badge = UiBuilder::panel(*canvas, {.name = "CashBadge", .place = {{1, 1}, {-150, -56}, {240, 70}},
                                             .color = {0.05f, 0.07f, 0.12f, 0.78f}});
  UiBuilder::image(*badge, {.name = "Coin", .icon = Icon::Coin, .place = {{0, 0.5f}, {38, 0}, {54, 54}}});
  UiBuilder::text(*badge, {.name = "Cashin", .text = "500", .place = {{0, 0.5f}, {150, 0}, {140, 60}}, .fontSize = 36,
                           .alignment = TextAlign::MiddleLeft});
  // Measured from the right edge, the badge spans 270 to 30, this button 364 to 288 and the sound
  // button 454 to 378, so the row does not overlap.
  UiBuilder::button(*canvas, {.name = "PauseButton", .icon = Icon::Pause, .place = {{1, 1}, {-326, -56}, {76, 76}},
                              .color = {0.2f, 0.75f, 0.35f, 1}, .round = true});
  UiBuilder::button(*canvas, {.name = "SoundButton", .icon = Icon::SoundOn, .place = {{1, 1}, {-416, -56}, {76, 76}},
                              .color = {0.58f, 0.32f, 0.9f, 1}, .round = true});
  UiBuilder::button(*canvas, {.name = "LeftButton", .icon = Icon::ArrowLeft, .place = {{1, 0}, {-260, 90}, {120, 120}},
                              .color = {0.12f, 0.14f, 0.2f, 0.8f}, .round = true});
  UiBuilder::button(*canvas, {.name = "RightButton", .icon = Icon::ArrowRight, .place = {{1, 0}, {-110, 90}, {120, 120}},
                              .color = {0.12f, 0.14f, 0.2f, 0.8f}, .round = true});
}
}  // namespace

void buildEngineDemoScene(eng::Scene& scene) {
  buildWorld(scene);
  // The spinner is looked up by object name, so the world must be built first and its car must
  // keep the name "Spinner".
  DemoSpinner* spinner = scene.findAny("Spinner")->get<DemoSpinner>();
  buildUi(scene, *spinner);
  scene.createObject("Banner")->add<DemoBanner>();
}
