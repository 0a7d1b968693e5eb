// GamePlay screens (1280×720 design size). Buttons are wired by what their operation does: the pause and
// fail panels restart with OnRestart, since OnCompleteRestart steps back a level and belongs to a finished run.
#include "scenes/GamePlayPanels.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/CountDown.h"
#include "gameplay/MAPlayUI.h"
#include "gameplay/NextLevelGate.h"
#include "gameplay/RoutineOnOpen.h"
#include "gameplay/VehicleNameLabel.h"
#include "scenes/GameSounds.h"
#include "scenes/UiKit.h"
#include "scenes/VehicleModels.h"

namespace {
using eng::Object;
using eng::Scene;
using eng::Vec4;
namespace color = ui::color;

Object* screen(Scene& scene, Object* parent, const char* name, bool active) {
  Object* o = ui::fill(scene, parent, name);
  o->setActive(active);
  return o;
}

// A shaded screen with a centred dialog; returns the dialog.
Object* dialog(Scene& scene, Object* screenObject, const char* name, const char* heading, Vec4 headingColor) {
  screenObject->add<eng::Image>()->color = color::Shade;
  Object* box = &ui::panel(scene, screenObject, name, {{0.5f, 0.5f}, {0, 0}, {720, 460}}, color::Panel)->object();
  ui::label(scene, box, std::string(name) + "Title", heading, {{0.5f, 1}, {0, -80}, {680, 100}}, 64, headingColor);
  return box;
}

void dialogButtons(Scene& scene, Object* box, MAPlayUI& c, std::initializer_list<ui::ButtonDef> defs) {
  const float n = float(defs.size());
  float i = 0;
  for (ui::ButtonDef def : defs) {
    def.place = {{0.5f, 0}, {(i - (n - 1) / 2) * 230, 110}, {210, 110}};
    def.fontSize = 30;
    ui::button(scene, box, c, def);
    ++i;
  }
}

void buildShowroom(Scene& scene, Object* root, MAPlayUI& c) {
  Object* p = screen(scene, root, "CarSelectionPanel", true);
  c.CarSelectionPanel = p;
  ui::label(scene, p, "ShowroomTitle", "CHOOSE YOUR RIDE", {{0, 1}, {300, -52}, {560, 70}}, 44, color::Yellow);
  c.cash = ui::cashBadge(scene, p, "cash", {{1, 1}, {-150, -52}, {250, 72}});
  ui::button(scene, p, c, {"PreviousButton", "<", {{0, 0.5f}, {90, 0}, {120, 150}}, color::Slate, 80, "PreviousModleBtn", {}});
  ui::button(scene, p, c, {"NextButton", ">", {{1, 0.5f}, {-90, 0}, {120, 150}}, color::Slate, 80, "NextModleBtn", {}});

  Object* lock = &ui::panel(scene, p, "LockImage", {{0.5f, 0.5f}, {0, 190}, {96, 110}}, color::Shade)->object();
  ui::panel(scene, lock, "Shackle", {{0.5f, 1}, {0, -22}, {52, 44}}, color::White);
  ui::panel(scene, lock, "Padlock", {{0.5f, 0}, {0, 34}, {76, 60}}, color::Yellow);
  lock->setActive(false);
  c.LockImage = lock;

  eng::Button* buy = ui::button(scene, p, c, {"buybtn", "", {{0.5f, 0}, {0, 82}, {360, 120}}, color::Green, 40, "buyCars", {}});
  ui::label(scene, &buy->object(), "BuyCaption", "BUY", {{0.5f, 1}, {0, -34}, {320, 50}}, 42);
  ui::panel(scene, &buy->object(), "PriceCoin", {{0.5f, 0}, {-80, 34}, {38, 38}}, color::Yellow);
  c.CashRequired = ui::label(scene, &buy->object(), "CashRequired", "", {{0.5f, 0}, {20, 34}, {180, 46}}, 36);
  buy->object().setActive(false);
  c.buybtn = &buy->object();
  c.Selectbtn = &ui::button(scene, p, c, {"Selectbtn", "SELECT", {{0.5f, 0}, {0, 82}, {360, 120}}, color::Orange, 48,
                                          "ModleSelctionBtn", {}})
                     ->object();

  c.PurchasedText = &ui::label(scene, p, "PurchasedText", "PURCHASED!", {{0.5f, 0.5f}, {0, -90}, {700, 80}}, 56, color::Green)->object();
  c.PurchasedText->setActive(false);
  c.LowCashText = &ui::label(scene, p, "LowCashText", "NOT ENOUGH CASH", {{0.5f, 0.5f}, {0, -90}, {700, 80}}, 56, color::Red)->object();
  c.LowCashText->setActive(false);
  auto* name = p->add<VehicleNameLabel>();
  name->label = ui::label(scene, p, "VehicleName", "", {{0.5f, 0}, {0, 200}, {700, 70}}, 52, color::White);
  for (const VehicleDef& v : vehicleDefs()) name->names.push_back(v.model);
  ui::button(scene, p, c, {"RewardVideoButton", "FREE +2000", {{0, 0}, {150, 82}, {250, 96}}, color::Purple, 30, "rewardvido", {}});
}

constexpr float kDrawerWidth = 340;

// Closed, the drawer waits just off the left edge; open, it slides in with a small margin.
eng::AnimatorDef drawerSlide() {
  using eng::AnimProperty;
  const eng::AnimStateDef open{"Open", {{"Open", eng::AnimTest::IsTrue, 0}}, 0.3f, eng::AnimEase::Smooth,
                               {{"", AnimProperty::AnchoredPosition, {kDrawerWidth / 2 + 16, 0, 0, 0}}}};
  const eng::AnimStateDef closed{"Closed", {}, 0.3f, eng::AnimEase::Smooth,
                                 {{"", AnimProperty::AnchoredPosition, {-kDrawerWidth / 2 - 4, 0, 0, 0}}}};
  return {{{"Drawer", 1, eng::AnimLayerBlend::Override, {open, closed}}}};
}

void buildDrivingControls(Scene& scene, Object* root, MAPlayUI& c) {
  Object* rc = screen(scene, root, "RcPanel", false);
  c.RcPanel = rc;
  ui::button(scene, rc, c, {"PauseButton", "II", {{1, 1}, {-70, -64}, {96, 96}}, color::Slate, 44, "OnPause", {}});
  ui::button(scene, rc, c, {"SettingsButton", "=", {{0, 1}, {70, -64}, {96, 96}}, color::Slate, 52, "toglee", {}});
  ui::button(scene, rc, c, {"CameraButton", "CAM", {{1, 1}, {-180, -64}, {96, 96}}, color::Slate, 28, "cameraReverse", {}});

  // Death-mode health bar: frame and fill, their images off until a Death level turns them on.
  eng::Image* frame = ui::panel(scene, rc, "ParentImage", {{0.5f, 1}, {0, -50}, {420, 40}}, color::Shade);
  frame->setEnabled(false);
  eng::Image* bar = ui::panel(scene, &frame->object(), "ForDeathMode", {{0.5f, 0.5f}, {0, 0}, {404, 26}}, color::Red);
  bar->fillMethod = eng::Image::FillMethod::Horizontal;
  bar->setFillAmount(1);
  bar->setEnabled(false);
  c.ParentImage = &frame->object();
  c.ForDeathMode = &bar->object();

  // The settings drawer slides in from the left while its controller's "Open" is set.
  Object* drawer =
      &ui::panel(scene, rc, "uianim", {{0, 0.5f}, {-kDrawerWidth / 2 - 4, 0}, {kDrawerWidth, 520}}, color::Panel)->object();
  ui::label(scene, drawer, "DrawerTitle", "CONTROLS", {{0.5f, 1}, {0, -44}, {300, 60}}, 36, color::Yellow);
  c.uianim = drawer->add<eng::Animator>();
  c.uianim->setDescription(drawerSlide());

  c.bikepanel = screen(scene, root, "bikepanel", false);
}

void buildCountdown(Scene& scene, Object* root, CountDown& countDown) {
  Object* p = screen(scene, root, "StartingPanel", false);
  ui::panel(scene, p, "CountdownDisc", {{0.5f, 0.5f}, {0, 40}, {260, 260}}, color::Shade);
  countDown.text = ui::label(scene, p, "text", "3", {{0.5f, 0.5f}, {0, 40}, {400, 220}}, 160, color::Yellow);
  countDown.StartingPanel = p;
  eng::AudioSource* audio = scene.createObject("audio", p)->add<eng::AudioSource>();
  audio->clip = countdownSound(countDown.timeLeft, CountDown::kRate);
  audio->playOnAwake = true;
  audio->setEnabled(false);
  countDown.audio = audio;
}

void buildPausePanel(Scene& scene, Object* root, MAPlayUI& c) {
  Object* p = screen(scene, root, "PausePanel", false);
  c.PausePanel = p;
  Object* box = dialog(scene, p, "PauseDialog", "PAUSED", color::Yellow);
  dialogButtons(scene, box, c,
                {{"ResumeButton", "RESUME", {}, color::Green, 30, "OnResume", {}},
                 {"PauseRestartButton", "RESTART", {}, color::Orange, 30, "OnRestart", {}},
                 {"PauseLevelsButton", "LEVELS", {}, color::Blue, 30, "OnNext", {}}});
}

void buildFailPanel(Scene& scene, Object* root, MAPlayUI& c) {
  Object* p = screen(scene, root, "FailPanel", false);
  c.FailPanel = p;
  Object* box = dialog(scene, p, "FailDialog", "LEVEL FAILED", color::Red);
  dialogButtons(scene, box, c,
                {{"FailRestartButton", "RESTART", {}, color::Orange, 30, "OnRestart", {}},
                 {"FailLevelsButton", "LEVELS", {}, color::Blue, 30, "OnNext", {}}});
}

void buildCompletePanel(Scene& scene, Object* root, MAPlayUI& c) {
  Object* p = screen(scene, root, "CompletePanel", false);
  Object* box = dialog(scene, p, "CompleteDialog", "LEVEL COMPLETE!", color::Green);
  dialogButtons(scene, box, c,
                {{"NextLevelButton", "NEXT", {}, color::Green, 30, "OnHome", {}},
                 {"ReplayButton", "REPLAY", {}, color::Orange, 30, "OnCompleteRestart", {}},
                 {"CompleteLevelsButton", "LEVELS", {}, color::Blue, 30, "OnNext", {}}});
  Object* done = &ui::label(scene, box, "AllLevelsDone", "MODE COMPLETE!", {{0.5f, 0.5f}, {0, 20}, {600, 60}}, 40, color::Yellow)->object();
  done->setActive(false);
  auto* gate = p->add<NextLevelGate>();
  gate->nextButton = box->findChild("NextLevelButton");
  gate->allDoneNote = done;
}

void buildLoadingOverlay(Scene& scene, Object* root, MAPlayUI& c) {
  Object* o = screen(scene, root, "addloading", true);
  o->add<eng::Image>()->color = color::Night;
  ui::label(scene, o, "OverlayTitle", "STUNT DRIVE", {{0.5f, 0.5f}, {0, 60}, {900, 120}}, 96, color::Yellow);
  ui::label(scene, o, "OverlayText", "LOADING...", {{0.5f, 0.5f}, {0, -60}, {600, 60}}, 40);
  c.addloading = o;
  auto* hide = o->add<RoutineOnOpen>();
  hide->target = &c;
  hide->routine = "loadinghide";
}
}  // namespace

void buildGamePlayPanels(Scene& scene, MAPlayUI& controller, CountDown& countDown) {
  Object* root = ui::canvas(scene, "GameCanvas");
  buildShowroom(scene, root, controller);
  buildDrivingControls(scene, root, controller);
  buildCountdown(scene, root, countDown);
  buildPausePanel(scene, root, controller);
  buildFailPanel(scene, root, controller);
  buildCompletePanel(scene, root, controller);
  buildLoadingOverlay(scene, root, controller);
}
