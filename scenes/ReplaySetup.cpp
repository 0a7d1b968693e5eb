// Replay recording and viewing in the gameplay scene.
#include "scenes/ReplaySetup.h"

#include "bike/BikerAnim.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "gameplay/ButtonRow.h"
#include "gameplay/CountDown.h"
#include "gameplay/MAPlayUI.h"
#include "progress/GameplayMode.h"
#include "progress/ProgressKeys.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayFolder.h"
#include "replay/ReplayGhost.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplaySaver.h"
#include "replay/ReplayViewer.h"
#include "scenes/CourseBuilder.h"
#include "scenes/CustomCourseSlot.h"
#include "scenes/GamePlayWorld.h"
#include "scenes/ReplayWorldSources.h"
#include "scenes/UiKit.h"
#include "scenes/VehicleModels.h"

namespace {
using eng::Object;
using ui::color::Blue;
using ui::color::Green;
using ui::color::Orange;
using ui::color::Purple;
using ui::color::Slate;
// Marks made ahead with the screen, all hidden, and handed to the viewer as a list of this length.
constexpr std::size_t kEventMarks = 64;

// Hashes the bytes of the level's course file, so an edited course no longer matches runs driven
// on it before. The result is 0 when the file cannot be read; the reason is dropped.
std::uint64_t courseHashOf(eng::Engine& engine, GameplayMode mode, int level) {
  std::string error;
  auto bytes = readReplayBytes(courseFile(engine.app().dataPath(), mode, level), error);
  return bytes ? replayContentHash(*bytes) : 0;
}

// Opens the run handed over on the command line once the scene has started.
class OpenViewedRun : public eng::Behaviour {
 public:
  std::string_view typeName() const override { return "OpenViewedRun"; }
  ReplayViewer* viewer = nullptr;

 protected:
  // Works once and then turns itself off. The local run keeps its own share, so the saver's can be
  // cleared before the viewer opens it; were it left there, the next start of this scene would
  // open the same run again.
  void start() override {
    auto& saver = engine().module<ReplaySaver>();
    if (auto run = saver.viewed()) {
      saver.setViewed(nullptr);
      viewer->open(std::move(run));
    }
    setEnabled(false);
  }
};

void buildViewerScreen(eng::Scene& scene, ReplayViewer& v) {
  Object* root = ui::canvas(scene, "ReplayCanvas", 20);
  Object* screen = ui::fill(root, "ReplayScreen");
  v.screen = screen;
  // Hangs on the canvas and not on the screen, so a refusal can be shown while the viewer's screen
  // is hidden.
  v.notice = ui::label(root, "ReplayNotice", "", {{0.5f, 1}, {0, -140}, {1100, 60}}, 36, ui::color::Yellow);
  v.notice->object().setActive(false);
  // Always on screen: the way back, and the overlay toggle (so hidden controls can come back).
  ui::button(screen, v, {"ReplayBackButton", "", {{0, 1}, {72, -68}, {100, 100}}, Slate, 30, "CloseViewer", {}, eng::Icon::Close, true});
  ui::button(screen, v, {"ReplayOverlayButton", "UI", {{1, 1}, {-72, -68}, {100, 100}}, Slate, 30, "ToggleOverlay", {}, {}, true});

  Object* controls = ui::fill(screen, "ReplayControls");
  v.controls = controls;
  ui::label(controls, "ReplayTitle", "REPLAY", {{0.5f, 1}, {0, -64}, {400, 70}}, 48, ui::color::Yellow);
  Object* bar = &ui::panel(controls, "ReplayBar", {{0.5f, 0}, {0, 104}, {1240, 196}}, ui::color::Shade)->object();
  Object* scrubObject = eng::UiBuilder::slider(*bar, {.name = "ReplayScrub", .place = {{0.5f, 1}, {0, -34}, {1180, 30}},
                                                     .interactable = true, .handle = true, .fillColor = Orange});
  v.scrub = scrubObject->get<eng::Slider>();
  // The marks are children of the slider and placed from its left end, so they keep to the bar
  // wherever it is laid out.
  for (std::size_t i = 0; i < kEventMarks; ++i) {
    Object* mark = &ui::panel(scrubObject, "ReplayMark", {{0, 0.5f}, {0, 0}, {6, 44}}, ui::color::Yellow, false)->object();
    mark->setActive(false);
    v.eventMarks.push_back(mark);
  }
  v.clock = ui::label(bar, "ReplayClock", "", {{0, 1}, {230, -84}, {420, 44}}, 28);
  v.cameraLabel = ui::label(bar, "ReplayCameraName", "", {{1, 1}, {-170, -84}, {300, 44}}, 28, ui::color::Yellow);

  // One entry of the bar's bottom row, from left to right. An empty op makes it the speed label
  // instead of a button.
  struct Row {
    const char* name;
    const char* caption;
    const char* op;
    eng::Vec4 color;
    std::optional<eng::Icon> icon;
    float width;
  };
  const Row row[] = {
      {"ReplayStepBackButton", "", "StepBack", Slate, eng::Icon::ArrowLeft, 90},
      {"ReplayPlayButton", "PAUSE", "PlayPause", Green, {}, 150},
      {"ReplayStepButton", "", "StepFrame", Slate, eng::Icon::ArrowRight, 90},
      {"ReplaySlowerButton", "-", "Slower", Slate, {}, 80},
      {"ReplaySpeed", "", "", Slate, {}, 90},
      {"ReplayFasterButton", "+", "Faster", Slate, {}, 80},
      {"ReplayCameraButton", "CAMERA", "NextCamera", Blue, {}, 170},
      {"ReplaySaveButton", "SAVE", "SaveRun", Purple, {}, 140},
      {"ReplayCloseButton", "BACK", "CloseViewer", Orange, {}, 140},
  };
  // Half the row's length to the left of the middle: the widths add up to 1030 and the eight gaps
  // of 16 to 128, so 1158 in all and 579 each way. The first button is then centred at -534 and
  // the second starts at -473. Adding an entry or changing a width needs a new start here, or the
  // row sits off centre.
  float x = -579;
  for (const Row& r : row) {
    const float mid = x + r.width / 2;
    x += r.width + 16;
    if (!*r.op) {
      v.speedLabel = ui::label(bar, r.name, "1x", {{0.5f, 0}, {mid, 50}, {r.width, 70}}, 32);
      continue;
    }
    eng::Button* b = ui::button(bar, v, {r.name, r.caption, {{0.5f, 0}, {mid, 50}, {r.width, 80}}, r.color, 26, r.op, {}, r.icon});
    // The name is compared as a string_view because comparing two char pointers would compare
    // addresses. The label is kept for the viewer, and is null if the button has no text child.
    if (std::string_view(r.name) == "ReplayPlayButton") v.playLabel = b->object().findChild("Text") ? b->object().findChild("Text")->get<eng::Text>() : nullptr;
  }
  // Only the screen is hidden. The canvas stays on, because the notice and the ghost's gap plate
  // hang on it and are switched apart from the viewer.
  screen->setActive(false);
}

// The panel's dialog row takes it beside its own buttons; a row that would have to squeeze its buttons
// (their captions would run into their icons) widens, with its dialog, instead.
void addWatchButton(Object* panel, const char* dialog, const char* name, ReplayViewer& v) {
  // For "FailDialog" the path is "FailDialog/FailDialogButtons". If the panel, the row or its
  // layout is missing, no button is added and nothing is reported.
  Object* row = panel ? panel->findChild(std::string(dialog) + "/" + dialog + "Buttons") : nullptr;
  auto* layout = row ? row->get<ButtonRow>() : nullptr;
  if (!layout) return;
  ui::button(row, v, {name, "WATCH REPLAY", {{0.5f, 0.5f}, {0, 0}, {layout->buttonWidth, 104}}, Purple, 22, "OpenLastRun", {},
                      eng::Icon::Play});
  // Counted after the new button has joined the row. With a spacing of 300, three buttons need
  // 900; a row 800 wide then grows by 100, and so does its dialog. A row that is wide enough keeps
  // its size.
  const float needed = layout->spacing * float(row->children().size());
  if (needed > layout->width) {
    const float grow = needed - layout->width;
    layout->width = needed;
    for (Object* o : {row, row->parent()})
      if (auto* rect = o->get<eng::RectTransform>()) rect->sizeDelta.x += grow;
  }
  // Comes last, since the buttons are placed by the width set above.
  layout->arrange();
}
}  // namespace

// Names the course that a run is recorded under and that ghosts are looked up by. A player's
// course in the slot goes before the store's choice.
ReplayHeader chosenCourseIdentity(eng::Engine& engine) {
  ReplayHeader h;
  // A player's course: its ghosts and best runs go by its own file's content, apart from the level's.
  if (const auto custom = customCourseSlot(engine)) {
    h.courseMode = std::uint16_t(storedValue(custom->run.mode));
    h.courseLevel = std::uint16_t(custom->run.level);
    std::string error;
    const auto bytes = readReplayBytes(custom->choice.file, error);
    // An unreadable file gives 0 here, as it does for the game's own levels.
    h.courseHash = bytes ? replayContentHash(*bytes) : 0;
    return h;
  }
  // A store without a readable mode counts as Ramps.
  const GameplayMode mode = storedGameplayMode(engine.store()).value_or(GameplayMode::Ramps);
  const int level = engine.store().getInt(ProgressKeys::LevelNumber);
  h.courseMode = std::uint16_t(storedValue(mode));
  // The cast is to an unsigned type, so a stored -1 would otherwise turn into 65535.
  h.courseLevel = std::uint16_t(level < 0 ? 0 : level);
  h.courseHash = courseHashOf(engine, mode, level);
  return h;
}

// Checks that the course exists before hashing its file, so a missing course and a different one
// get their own messages. While a player's course is chosen, the header's mode and level are not
// looked at; only the hash decides.
std::string replayCourseProblem(eng::Engine& engine, const ReplayHeader& header) {
  // On a player's course only runs of that course's own content belong.
  if (customCourseSlot(engine)) return chosenCourseIdentity(engine).courseHash == header.courseHash ? "" : "this replay was driven on another course";
  // The number comes from the replay file and may stand for no mode of this game, hence the
  // optional.
  const auto mode = gameplayModeFromStored(header.courseMode);
  if (!mode || !levelExists(*mode, header.courseLevel)) return "this replay's course is not in this game";
  if (courseHashOf(engine, *mode, header.courseLevel) != header.courseHash) return "this replay was driven on another course";
  return {};
}

namespace {
// The one way a replay file gets in, for the viewer, the command line and the ghosts alike: read,
// decode, then check the course. The first step that fails leaves its reason in error and gives
// null. A run that passes is moved into a shared const object, so its holders share one copy that
// none of them changes.
std::shared_ptr<const Replay> readForViewing(eng::Engine& engine, const std::filesystem::path& file, std::string& error) {
  const auto bytes = readReplayBytes(file, error);
  if (!bytes) return nullptr;
  ReplayReadResult read = decodeReplay(*bytes);
  if (!read.replay) {
    error = read.error;
    return nullptr;
  }
  // This assignment also clears error when the course fits.
  if (error = replayCourseProblem(engine, read.replay->header); !error.empty()) return nullptr;
  return std::make_shared<const Replay>(std::move(*read.replay));
}
}  // namespace

void openReplayFileInViewer(ReplayViewer& viewer, const std::filesystem::path& file) {
  std::string error;
  if (auto run = readForViewing(viewer.engine(), file, error)) viewer.open(std::move(run));
  else viewer.refuse(file.filename().string() + ": " + error);
}

// Nothing is stored until the run has been read and accepted, so a refused file leaves the chosen
// course as it was. The run waits in the saver until OpenViewedRun takes it at the start of the
// gameplay scene. An empty result means success.
std::string prepareReplayFile(eng::Engine& engine, const std::filesystem::path& file) {
  std::string error;
  auto run = readForViewing(engine, file, error);
  if (!run) return error;
  engine.store().setInt(ProgressKeys::Mode, run->header.courseMode);
  engine.store().setInt(ProgressKeys::LevelNumber, run->header.courseLevel);
  engine.module<ReplaySaver>().setViewed(std::move(run));
  return {};
}

// Puts the recorder, viewer and ghost on the controller's object, in that order: the ghost needs
// the recorder, and its gap readout needs the canvas made with the viewer's screen.
void addReplays(eng::Scene& scene, MAPlayUI& controller, CountDown& countDown, const GamePlayWorld& world) {
  Object* self = &controller.object();
  // Worked out once and given to recorder, viewer and ghost, so the three agree on the course and
  // its file is hashed a single time for them.
  const ReplayHeader course = chosenCourseIdentity(scene.engine());
  Object* completePanel = scene.findAny("CompletePanel");
  Object* bikecam = scene.findAny("bikecam");

  auto* recorder = self->add<ReplayRecorder>();
  recorder->countDown = &countDown;
  recorder->vehicles = controller.CarModle;
  recorder->bikeIndex = kBikeVehicle;
  recorder->cameras = {world.drivecam, bikecam};
  recorder->finishPanel = completePanel;
  recorder->failPanel = controller.FailPanel;
  recorder->course = course;
  const std::vector<Object*> vehicles = controller.CarModle;
  // A function instead of a finished list, because the course is built after the recorder and its
  // objects must be searched for when the recorder asks. The vehicles are held by value, as the
  // local list is gone by then; the scene is held by reference and must outlive the recorder.
  recorder->findWorld = [&scene, vehicles] { return findReplayWorld(scene, vehicles); };
  recorder->partLabels = replayPartLabels(vehicles);
  // Stays null when the vehicle list is too short or has no bike; the ragdoll function is then
  // empty and the viewer gets no ragdoll template.
  const BikerAnim* rider = nullptr;
  if (std::size_t(kBikeVehicle) < vehicles.size() && vehicles[std::size_t(kBikeVehicle)])
    rider = vehicles[std::size_t(kBikeVehicle)]->getInChildren<BikerAnim>(true);
  recorder->detached = detachedRagdoll(scene, rider);

  Object* cam = scene.createObject("ReplayCamera");
  // The scene's main camera while it draws (the run's are hidden): distant scenery and particles
  // follow it, not where the run ended.
  cam->setTag("MainCamera");
  auto* c = cam->add<eng::Camera>();
  c->fieldOfView = 60;
  c->farClipPlane = 3000;
  c->depth = 50;
  // Off from the start, so the run's own cameras draw until a replay is viewed.
  cam->setActive(false);

  auto* viewer = self->add<ReplayViewer>();
  viewer->vehicles = controller.CarModle;
  viewer->cameraObject = cam;
  viewer->courseHash = course.courseHash;
  viewer->timedPose = timedHazardPose;
  viewer->markColors = {{"finish", Green}, {"fail", ui::color::Red}, {"left", Slate}, {"pickup", Blue}, {"flag", ui::color::Yellow},
                        {"spikes", ui::color::Red}, {"fireball", Orange}, {"", ui::color::White}};
  viewer->detachedTemplate = rider ? rider->ragDoll : nullptr;
  // Some of these are looked up by name, so an entry is null when the scene has no such object.
  viewer->covered = {controller.FailPanel, completePanel, controller.RcPanel, controller.bikepanel, controller.CarSelectionPanel,
                     world.drivecam, bikecam, scene.findAny("finalCam"), world.carscam, scene.findAny("FailText")};
  // Must come before the gap readout below, which finds "ReplayCanvas" by name and is left out
  // without it.
  buildViewerScreen(scene, *viewer);
  addWatchButton(controller.FailPanel, "FailDialog", "FailWatchReplayButton", *viewer);
  addWatchButton(completePanel, "CompleteDialog", "CompleteWatchReplayButton", *viewer);
  // The viewer is set right away, because start() uses it without a check.
  self->add<OpenViewedRun>()->viewer = viewer;

  // The ghosts: the course's best finishes are read with the scene, not at GO.
  auto* ghost = self->add<ReplayGhost>();
  ghost->recorder = recorder;
  ghost->vehicles = controller.CarModle;
  // The best file is found by course hash and vehicle kind, so car and bike each have their own
  // ghost and one can be there without the other.
  const ReplayFolder folder(scene.engine().module<ReplaySaver>().folder());
  for (const ReplayVehicleKind kind : {ReplayVehicleKind::Car, ReplayVehicleKind::Bike}) {
    std::string error;
    const std::filesystem::path file = folder.bestFile(course.courseHash, kind);
    // A course not yet finished with this vehicle is an ordinary case, so it is passed over
    // without a warning.
    if (!std::filesystem::exists(file)) continue;
    std::shared_ptr<const Replay> best = readForViewing(scene.engine(), file, error);
    // A file that is there but cannot be used is logged, and the ghost for that vehicle stays
    // null; the scene is built all the same.
    if (!best) eng::logWarning("ghost: " + file.filename().string() + ": " + error);
    (kind == ReplayVehicleKind::Bike ? ghost->bestBike : ghost->bestCar) = std::move(best);
  }
  // Its switch takes the settings drawer's bottom row, under the sound and consent switches; the bike
  // has no settings button (the rider's keys take that corner), so the pause dialog holds one too,
  // between its title and its buttons, where car drivers and riders alike find it.
  auto addSwitch = [&](Object* parent, const char* name, ui::Place place) {
    if (!parent) return;
    eng::Button* button = ui::button(parent, *ghost, {name, "GHOSTS ON", place, Slate, 19, "ToggleGhosts", {}, {}});
    // Both switches act on the same ghost, so their captions are gathered in one list and can be
    // changed together.
    if (Object* text = button->object().findChild("Text")) ghost->switchCaptions.push_back(text->get<eng::Text>());
  };
  if (controller.uianim) addSwitch(&controller.uianim->object(), "DrawerGhostButton", {{0.5f, 0}, {0, 50}, {312, 58}});
  // The dialog may not be found; addSwitch then gets null and adds nothing.
  if (controller.PausePanel) addSwitch(controller.PausePanel->findChild("PauseDialog"), "PauseGhostButton", {{0.5f, 0.5f}, {0, 2}, {312, 58}});
  if (Object* canvas = scene.findAny("ReplayCanvas")) {
    // On a dark plate so it reads over sky and snow alike, under the top row of the driving screen.
    eng::Image* plate = ui::panel(canvas, "GhostGap", {{0.5f, 1}, {0, -150}, {230, 72}}, {0.06f, 0.08f, 0.14f, 0.62f});
    ghost->gapLabel = ui::label(&plate->object(), "GhostGapText", "", {{0.5f, 0.5f}, {0, 0}, {230, 72}}, 46);
    // The plate is switched, not the text alone, so no empty dark box is left on the screen. It
    // starts hidden.
    ghost->gapShown = &plate->object();
    ghost->gapShown->setActive(false);
  }
}
