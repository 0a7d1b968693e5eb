// GamePlay screens (1280×720 design size). Buttons are wired by what their operation does: the pause and
// fail panels restart with OnRestart, since OnCompleteRestart steps back a level and belongs to a finished run.
#include "scenes/GamePlayPanels.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "gameplay/ButtonRow.h"
#include "gameplay/CashLabel.h"
#include "gameplay/ControlsCover.h"
#include "gameplay/CountDown.h"
#include "gameplay/FailReason.h"
#include "gameplay/MAPlayUI.h"
#include "gameplay/NextLevelGate.h"
#include "gameplay/RoutineOnOpen.h"
#include "gameplay/ShowroomSelectKey.h"
#include "gameplay/SoundSwitch.h"
#include "gameplay/SteeringTypeMarks.h"
#include "gameplay/VehicleNameLabel.h"
#include "level/RunSummary.h"
#include "promo/ConsentSwitch.h"
#include "scenes/AdPlacements.h"
#include "scenes/GameSounds.h"
#include "scenes/MenuArt.h"
#include "scenes/MenuArtCover.h"
#include "scenes/UiKit.h"
#include "scenes/VehicleModels.h"

namespace {
using eng::Icon;
using eng::Object;
using eng::Scene;
using eng::Vec4;
namespace color = ui::color;

constexpr float kDrawerWidth = 340;
// Lowered a little so its top clears most of the settings button that opens and closes it.
constexpr float kDrawerHeight = 600, kDrawerY = -30;

// A screen is a full-size object under the parent, shown or hidden as a whole through its active
// flag. Its contents are built under it even while it is hidden.
Object* screen(Object* parent, const char* name, bool active) {
  Object* o = ui::fill(parent, name);
  o->setActive(active);
  return o;
}

// A shaded screen with a centred dialog; returns the dialog.
Object* dialog(Object* screenObject, const char* name, const char* heading, Vec4 headingColor) {
  screenObject->add<eng::Image>()->color = color::Shade;
  // Opaque, so nothing behind it (the countdown's digit) shows through.
  Vec4 opaque = color::Panel;
  opaque.a = 1;
  Object* box = &ui::panel(screenObject, name, {{0.5f, 0.5f}, {0, 0}, {880, 380}}, opaque)->object();
  // The heading's object name comes from the dialog's, for example "PauseDialogTitle".
  ui::label(box, std::string(name) + "Title", heading, {{0.5f, 1}, {0, -92}, {800, 100}}, 72, headingColor);
  return box;
}

// The dialog's buttons in a row along its foot; the row centres whichever of them are shown.
void dialogButtons(Object* box, MAPlayUI& c, std::initializer_list<ui::ButtonDef> defs) {
  constexpr float kButtonWidth = 250;
  Object* row = ui::node(box, std::string(box->name()) + "Buttons", {{0.5f, 0}, {0, 86}, {860, 104}});
  for (ui::ButtonDef def : defs) {
    def.place = {{0.5f, 0.5f}, {0, 0}, {kButtonWidth, 104}};
    def.fontSize = 28;
    ui::button(row, c, def);
  }
  auto* layout = row->add<ButtonRow>();
  layout->width = 860;
  layout->buttonWidth = kButtonWidth;
  layout->arrange();
}

// A caption over a value, one column of the run's figures.
eng::Text* figure(Object* box, const char* name, const char* caption, float x) {
  ui::label(box, std::string(name) + "Caption", caption, {{0.5f, 0}, {x, 240}, {200, 30}}, 22, {0.75f, 0.8f, 0.92f, 1});
  return ui::label(box, name, "", {{0.5f, 0}, {x, 206}, {210, 44}}, 36, color::Yellow);
}

void buildShowroom(Object* root, MAPlayUI& c) {
  Object* p = screen(root, "CarSelectionPanel", true);
  c.CarSelectionPanel = p;
  ui::label(p, "ShowroomTitle", "CHOOSE YOUR RIDE", {{0.5f, 1}, {0, -56}, {700, 80}}, 54, color::Yellow);
  c.cash = ui::cashBadge(p, "cash", {{1, 1}, {-150, -56}, {260, 76}});
  auto* cashFollow = c.cash->object().add<CashLabel>();
  cashFollow->label = c.cash;
  cashFollow->prefix = " ";
  // Back to the level list the run was chosen from; below the corner, which the promoted-app icon takes.
  // The level-list icon, as on the panels' LEVELS buttons: an arrow here looked like "previous vehicle".
  ui::button(p, c, {"ShowroomBackButton", "", {{0, 1}, {78, -200}, {96, 96}}, color::Slate, 32, "OnNext", {}, Icon::Grid, true});
  ui::button(p, c, {"PreviousButton", "", {{0, 0.5f}, {96, 0}, {124, 124}}, color::Slate, 30, "PreviousModleBtn", {},
                    Icon::ArrowLeft, true});
  ui::button(p, c, {"NextButton", "", {{1, 0.5f}, {-96, 0}, {124, 124}}, color::Slate, 30, "NextModleBtn", {},
                    Icon::ArrowRight, true});

  auto* name = p->add<VehicleNameLabel>();
  Object* plate = &ui::panel(p, "NamePlate", {{0.5f, 1}, {0, -138}, {440, 66}}, {0.05f, 0.07f, 0.14f, 0.8f})->object();
  name->label = ui::label(plate, "VehicleName", "", {{0.5f, 0.5f}, {0, 2}, {340, 60}}, 40, color::White);
  for (const VehicleDef& v : vehicleDefs()) name->names.push_back(v.model);

  // The padlock sits on the name plate, clear of the vehicle however tall it stands.
  Object* lock = &ui::panel(plate, "LockImage", {{0, 0.5f}, {38, 0}, {56, 56}}, {0.05f, 0.06f, 0.12f, 0.9f})->object();
  ui::icon(lock, "Padlock", Icon::Lock, {{0.5f, 0.5f}, {0, 1}, {40, 40}}, color::Yellow);
  lock->setActive(false);
  c.LockImage = lock;

  eng::Button* buy = ui::button(p, c, {"buybtn", "", {{0.5f, 0}, {0, 92}, {440, 120}}, color::Green, 40, "buyCars", {}, {}, false});
  Object* b = &buy->object();
  ui::label(b, "BuyCaption", "BUY", {{0, 0.5f}, {82, 4}, {130, 60}}, 46);
  ui::icon(b, "PriceCoin", Icon::Coin, {{0, 0.5f}, {205, 4}, {48, 48}});
  c.CashRequired = ui::label(b, "CashRequired", "", {{1, 0.5f}, {-102, 4}, {190, 56}}, 40, color::Yellow);
  b->setActive(false);
  c.buybtn = b;
  p->add<ShowroomSelectKey>()->controller = &c;
  c.Selectbtn = &ui::button(p, c, {"Selectbtn", "SELECT", {{0.5f, 0}, {0, 92}, {380, 120}}, color::Orange, 50,
                                   "ModleSelctionBtn", {}, Icon::Check})
                     ->object();

  // The purchase notices stand between the vehicle and the buy button, in the same place: the
  // controller shows one at a time.
  c.PurchasedText = &ui::label(p, "PurchasedText", "PURCHASED!", {{0.5f, 0}, {0, 210}, {700, 70}}, 54, color::Green)->object();
  c.PurchasedText->setActive(false);
  c.LowCashText = &ui::label(p, "LowCashText", "NOT ENOUGH CASH", {{0.5f, 0}, {0, 210}, {760, 70}}, 54, color::Red)->object();
  c.LowCashText->setActive(false);
}

// Closed, the drawer waits just off the left edge; open, it slides in with a small margin.
eng::AnimatorDef drawerSlide() {
  using eng::AnimProperty;
  const eng::AnimStateDef open{"Open", {{"Open", eng::AnimTest::IsTrue, 0}}, 0.3f, eng::AnimEase::Smooth,
                               {{"", AnimProperty::AnchoredPosition, {kDrawerWidth / 2 + 16, kDrawerY, 0, 0}}}};
  const eng::AnimStateDef closed{"Closed", {}, 0.3f, eng::AnimEase::Smooth,
                                 {{"", AnimProperty::AnchoredPosition, {-kDrawerWidth / 2 - 4, kDrawerY, 0, 0}}}};
  return {{{"Drawer", 1, eng::AnimLayerBlend::Override, {open, closed}}}};
}

void buildDrivingControls(Object* root, MAPlayUI& c) {
  Object* rc = screen(root, "RcPanel", false);
  c.RcPanel = rc;
  ui::button(rc, c, {"PauseButton", "", {{1, 1}, {-72, -68}, {100, 100}}, color::Slate, 30, "OnPause", {}, Icon::Pause, true});
  ui::button(rc, c, {"SettingsButton", "", {{0, 1}, {72, -68}, {100, 100}}, color::Slate, 30, "toglee", {}, Icon::Settings, true});
  ui::button(rc, c, {"CameraButton", "CAM", {{1, 1}, {-190, -68}, {100, 100}}, color::Slate, 26, "cameraReverse", {}, {}, true});

  // Death-mode health bar: frame and fill, their images off until a Death level turns them on.
  eng::Object* frame = eng::UiBuilder::image(*rc, {.name = "ParentImage", .sprite = eng::UiSkin::get().track(),
                                                   .place = {{0.5f, 1}, {0, -60}, {440, 44}}, .color = {0.05f, 0.06f, 0.12f, 0.9f},
                                                   .preserveAspect = false});
  frame->get<eng::Image>()->setEnabled(false);
  // A plain rectangle: a horizontal fill cuts a sprite instead of sliding it, so a rounded fill sprite
  // would shrink to an ellipse.
  eng::Object* bar = eng::UiBuilder::image(*frame, {.name = "ForDeathMode", .place = {.stretch = true, .inset = 7}, .color = color::Red,
                                                    .preserveAspect = false, .fillMethod = eng::Image::FillMethod::Horizontal});
  bar->get<eng::Image>()->setEnabled(false);
  c.ParentImage = frame;
  c.ForDeathMode = bar;

  // The settings drawer slides in from the left while its controller's "Open" is set.
  Object* drawer =
      &ui::panel(rc, "uianim", {{0, 0.5f}, {-kDrawerWidth / 2 - 4, kDrawerY}, {kDrawerWidth, kDrawerHeight}}, color::Panel)->object();
  ui::label(drawer, "DrawerTitle", "CONTROLS", {{0.5f, 1}, {0, -48}, {300, 60}}, 38, color::Yellow);
  auto* marks = drawer->add<SteeringTypeMarks>();
  marks->chosenColor = color::Orange;
  marks->otherColor = color::Blue;
  // The player's settings along the foot, under the steering and camera buttons; the ghost switch takes
  // the bottom row once the replays are set up.
  auto* sound = drawer->add<SoundSwitch>();
  sound->caption = ui::button(drawer, *sound, {"DrawerSoundButton", "SOUND ON", {{0.5f, 0}, {-80, 118}, {152, 58}}, color::Slate, 19,
                                               "toggleSound", {}, {}})
                       ->object()
                       .findChild("Text")
                       ->get<eng::Text>();
  auto* consent = drawer->add<BrindleAdSdk::ConsentSwitch>();
  consent->caption = ui::button(drawer, *consent, {"DrawerConsentButton", "CONSENT", {{0.5f, 0}, {80, 118}, {152, 58}}, color::Slate,
                                                   19, "toggleConsent", {}, {}})
                         ->object()
                         .findChild("Text")
                         ->get<eng::Text>();
  c.uianim = drawer->add<eng::Animator>();
  c.uianim->setDescription(drawerSlide());

  c.bikepanel = screen(root, "bikepanel", false);
}

void buildCountdown(Object* root, CountDown& countDown) {
  Object* p = screen(root, "StartingPanel", false);
  eng::UiBuilder::image(*p, {.name = "CountdownDisc", .sprite = eng::UiSkin::get().knob(),
                             .place = {{0.5f, 0.5f}, {0, 60}, {280, 280}}, .color = {0.05f, 0.06f, 0.12f, 0.7f}});
  countDown.text = ui::label(p, "text", "3", {{0.5f, 0.5f}, {0, 60}, {420, 240}}, 170, color::Yellow);
  countDown.StartingPanel = p;
  eng::AudioSource* audio = p->scene().createObject("audio", p)->add<eng::AudioSource>();
  // The clip is made from timeLeft as it stands now. Set the count's length before the panels are
  // built, since a later change would not alter this clip.
  audio->clip = countdownSound(p->scene().engine(), countDown.timeLeft, CountDown::kRate);
  audio->playOnAwake = true;
  // The source stays disabled, so showing the panel does not by itself start the sound; CountDown
  // receives the source below.
  audio->setEnabled(false);
  countDown.audio = audio;
}

void buildPausePanel(Object* root, MAPlayUI& c) {
  Object* p = screen(root, "PausePanel", false);
  c.PausePanel = p;
  Object* box = dialog(p, "PauseDialog", "PAUSED", color::Yellow);
  dialogButtons(box, c,
                {{"ResumeButton", "RESUME", {}, color::Green, 30, "OnResume", {}, Icon::Play},
                 {"PauseRestartButton", "RESTART", {}, color::Orange, 30, "OnRestart", {}, Icon::Restart},
                 {"PauseLevelsButton", "LEVELS", {}, color::Blue, 30, "OnNext", {}, Icon::Grid}});
}

void buildFailPanel(Object* root, MAPlayUI& c) {
  Object* p = screen(root, "FailPanel", false);
  c.FailPanel = p;
  p->add<ControlsCover>()->controller = &c;
  Object* box = dialog(p, "FailDialog", "LEVEL FAILED", color::Red);
  auto* reason = p->add<FailReason>();
  reason->label = ui::label(box, "FailReasonText", std::string(failCauseText(FailCause::Wrecked)), {{0.5f, 0.5f}, {0, 4}, {800, 70}},
                            56, color::White);
  dialogButtons(box, c,
                {{"FailRestartButton", "RESTART", {}, color::Orange, 30, "OnRestart", {}, Icon::Restart},
                 {"FailLevelsButton", "LEVELS", {}, color::Blue, 30, "OnNext", {}, Icon::Grid}});
}

void buildCompletePanel(Object* root, MAPlayUI& c) {
  Object* p = screen(root, "CompletePanel", false);
  p->add<ControlsCover>()->controller = &c;
  Object* box = dialog(p, "CompleteDialog", "LEVEL COMPLETE!", color::Green);
  const ui::Place title{{0.5f, 1}, {0, -58}, {800, 80}};
  eng::UiBuilder::place(*box->findChild("CompleteDialogTitle"), {title.anchor, title.position, title.size});
  box->findChild("CompleteDialogTitle")->get<eng::Text>()->fontSize = 60;

  auto* run = c.object().add<RunSummary>();
  run->controller = &c;
  run->countdownPanel = root->findChild("StartingPanel");
  run->timeText = figure(box, "RunTime", "TIME", -330);
  run->flagsText = figure(box, "RunFlags", "FLAGS", -110);
  run->stuntsText = figure(box, "RunStunts", "STUNT ZONES", 110);
  run->cashText = figure(box, "RunCash", "CASH EARNED", 330);
  run->bestText = ui::label(box, "BestTime", "", {{0.5f, 0}, {-60, 160}, {300, 36}}, 28, color::White);
  Object* mark = &ui::panel(box, "NewBest", {{0.5f, 0}, {140, 160}, {170, 40}}, color::Orange)->object();
  ui::label(mark, "NewBestText", "NEW BEST", {{0.5f, 0.5f}, {0, 1}, {160, 36}}, 26, color::White);
  mark->setActive(false);
  run->newBest = mark;

  dialogButtons(box, c,
                {{"NextLevelButton", "NEXT", {}, color::Green, 30, "OnHome", {}, Icon::ArrowRight},
                 {"ReplayButton", "REPLAY", {}, color::Orange, 30, "OnCompleteRestart", {}, Icon::Restart},
                 {"CompleteLevelsButton", "LEVELS", {}, color::Blue, 30, "OnNext", {}, Icon::Grid}});
  // With the mode's last level done, the note takes the title's place (the NEXT button goes).
  Vec4 opaque = color::Panel;
  opaque.a = 1;
  Object* done = &ui::panel(box, "AllLevelsDone", title, opaque, false)->object();
  ui::label(done, "AllLevelsDoneText", "MODE COMPLETE!", {{0.5f, 0.5f}, {0, 0}, {800, 80}}, 60, color::Yellow);
  done->setActive(false);
  auto* gate = p->add<NextLevelGate>();
  gate->nextButton = box->findChild("CompleteDialogButtons/NextLevelButton");
  gate->allDoneNote = done;
}

void buildLoadingOverlay(Object* root, MAPlayUI& c) {
  Object* o = screen(root, "addloading", true);
  eng::UiBuilder::image(*o, {.name = "Background", .sprite = menuBackdrop(), .place = {.stretch = true},
                             .preserveAspect = false, .raycastTarget = true})
      ->add<MenuArtCover>();
  ui::label(o, "OverlayTitle", "STUNT DRIVE", {{0.5f, 0.5f}, {0, 80}, {1000, 140}}, 110, color::Yellow);
  ui::label(o, "OverlayText", "LOADING...", {{0.5f, 0.5f}, {0, -60}, {600, 60}}, 42);
  c.addloading = o;
  auto* hide = o->add<RoutineOnOpen>();
  hide->target = &c;
  hide->routine = "loadinghide";
}
}  // namespace

// Showroom and loading overlay start shown, all other screens hidden. The dialogs are built after
// the countdown because they have to cover its digit, and the ads come last because they are
// attached to the finished canvas and a controller whose panel pointers are already set.
void buildGamePlayPanels(Scene& scene, MAPlayUI& controller, CountDown& countDown) {
  Object* root = ui::canvas(scene, "GameCanvas");
  buildShowroom(root, controller);
  buildDrivingControls(root, controller);
  buildCountdown(root, countDown);
  buildPausePanel(root, controller);
  buildFailPanel(root, controller);
  buildCompletePanel(root, controller);
  buildLoadingOverlay(root, controller);
  attachGamePlayAds(scene, *root, controller);
}
