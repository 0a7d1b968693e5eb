// Main-menu layout for a landscape screen (1280×720 design size), wired to LGENQ.
#include "scenes/MainMenuScene.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "progress/GameplayMode.h"
#include "progress/LGENQ.h"
#include "progress/SoundButtons.h"
#include "scenes/UiKit.h"

namespace {
using eng::Object;
using eng::Scene;
using eng::Vec2;
using eng::Vec4;
using ui::Place;

struct LevelListDef {
  const char* panelName;
  const char* buttonList;
  const char* lockList;
  GameplayMode mode;
  int columns;
  Vec2 cell;
  Vec4 color;
};

const LevelListDef kRampsList{"Ramptrack", "LevelNum", "Rampslevelsimg", GameplayMode::Ramps, 6, {150, 118}, ui::color::Orange};
const LevelListDef kImpossibleList{"Impossibletrack", "levelnum2", "stuntsimg", GameplayMode::Impossible, 7, {130, 118},
                                   ui::color::Blue};
const LevelListDef kDeathList{"DeathTrack", "levelnum3", "DeathImg", GameplayMode::Death, 4, {190, 190}, ui::color::Red};

std::string indexed(const char* list, int i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

Object* screen(Scene& scene, Object* parent, const char* name, bool active) {
  Object* o = ui::fill(scene, parent, name);
  o->setActive(active);
  return o;
}

void backButton(Scene& scene, Object* parent, LGENQ& menu, const char* name) {
  ui::button(scene, parent, menu, {name, "BACK", {{0, 1}, {110, -62}, {170, 84}}, ui::color::Slate, 32, "LevelBackbtn", {}});
}

void title(Scene& scene, Object* parent, const std::string& text) {
  ui::label(scene, parent, "Title", text, {{0.5f, 1}, {0, -70}, {900, 90}}, 64, ui::color::Yellow);
}

void buildMainPanel(Scene& scene, Object* root, LGENQ& menu) {
  Object* p = screen(scene, root, "MainPanel", true);
  menu.MainPanel = p;
  ui::label(scene, p, "GameTitle", "STUNT DRIVE", {{0.5f, 0.5f}, {0, 170}, {1000, 150}}, 118, ui::color::Yellow);
  ui::label(scene, p, "Tagline", "RAMPS  -  LOOPS  -  IMPOSSIBLE TRACKS", {{0.5f, 0.5f}, {0, 80}, {900, 50}}, 30,
            ui::color::White, false);
  ui::button(scene, p, menu, {"PlayButton", "PLAY", {{0.5f, 0.5f}, {0, -70}, {380, 130}}, ui::color::Green, 64, "OnPlay", {}});
  ui::button(scene, p, menu, {"QuitButton", "QUIT", {{0, 0}, {110, 70}, {170, 84}}, ui::color::Red, 32, "OnQuit", {}});
  menu.soundoffbtn = &ui::button(scene, p, menu, {"soundoffbtn", "SOUND ON", {{1, 0}, {-130, 70}, {210, 84}},
                                                  ui::color::Blue, 28, "soundfun", {}})
                          ->object();
  menu.soundonbtnb = &ui::button(scene, p, menu, {"soundonbtnb", "SOUND OFF", {{1, 0}, {-130, 70}, {210, 84}},
                                                  ui::color::Slate, 28, "soundfun", {}})
                          ->object();
  menu.soundonbtnb->setActive(false);
  ui::button(scene, p, menu, {"RateUsButton", "RATE US", {{1, 0}, {-360, 70}, {210, 84}}, ui::color::Purple, 28, "rateUs", {}});
  ui::button(scene, p, menu,
             {"MoreAppsButton", "MORE GAMES", {{1, 0}, {-590, 70}, {210, 84}}, ui::color::Purple, 26, "moreApps", {}});
}

void buildModePanel(Scene& scene, Object* root, LGENQ& menu) {
  Object* p = screen(scene, root, "modeSelection", false);
  menu.modeSelection = p;
  title(scene, p, "SELECT MODE");
  struct Card {
    const char* name;
    const char* operation;
    GameplayMode mode;
    Vec4 color;
    float x;
  };
  const Card cards[] = {{"RampsButton", "Rampstracks", GameplayMode::Ramps, ui::color::Orange, -390},
                        {"ImpossibleButton", "Impossibletracks", GameplayMode::Impossible, ui::color::Blue, 0},
                        {"DeathButton", "DeathTracks", GameplayMode::Death, ui::color::Red, 390}};
  for (const Card& c : cards) {
    const GameplayModeInfo& info = gameplayModeInfo(c.mode);
    eng::Button* b = ui::button(scene, p, menu, {c.name, std::string(info.title), {{0.5f, 0.5f}, {c.x, -30}, {340, 400}},
                                                 c.color, 46, c.operation, {}});
    ui::label(scene, &b->object(), "LevelCount", std::to_string(info.levelCount) + " LEVELS",
              {{0.5f, 0}, {0, 60}, {300, 50}}, 28, ui::color::White, false);
  }
  backButton(scene, p, menu, "ModeBackButton");
}

void buildLevelList(Scene& scene, Object* root, LGENQ& menu, const LevelListDef& def, std::vector<eng::Button*>& buttons,
                    std::vector<Object*>& locks) {
  Object* p = screen(scene, root, def.panelName, false);
  const GameplayModeInfo& info = gameplayModeInfo(def.mode);
  title(scene, p, std::string(info.title) + " - SELECT LEVEL");
  const int count = info.levelCount;
  const int rows = (count + def.columns - 1) / def.columns;
  const Vec2 pitch = def.cell + Vec2(28, 28);
  for (int i = 0; i < count; ++i) {
    const int row = i / def.columns, col = i % def.columns;
    const int inRow = std::min(def.columns, count - row * def.columns);
    const Vec2 at{(float(col) - float(inRow - 1) / 2) * pitch.x, (float(rows - 1) / 2 - float(row)) * pitch.y - 30};
    eng::Button* b = ui::button(scene, p, menu, {indexed(def.buttonList, i), std::to_string(i + 1), {{0.5f, 0.5f}, at, def.cell},
                                                 def.color, 52, "LevelSelection", i});
    // Locked until the controller's unlock pass says otherwise.
    b->interactable = false;
    buttons.push_back(b);
    Object* lock = &ui::panel(scene, &b->object(), indexed(def.lockList, i), {{0.5f, 0.5f}, {0, 0}, def.cell},
                              Vec4(0.05f, 0.06f, 0.1f, 0.72f))
                        ->object();
    ui::panel(scene, lock, "Lock", {{0.5f, 0.5f}, {0, 0}, {54, 62}}, ui::color::White);
    locks.push_back(lock);
  }
  backButton(scene, p, menu, (std::string(def.panelName) + "BackButton").c_str());
  if (def.mode == GameplayMode::Ramps) menu.Ramptrack = p;
  if (def.mode == GameplayMode::Impossible) menu.Impossibletrack = p;
  if (def.mode == GameplayMode::Death) menu.DeathTrack = p;
}

void buildQuitPanel(Scene& scene, Object* root, LGENQ& menu) {
  Object* p = screen(scene, root, "QuitPanel", false);
  menu.QuitPanel = p;
  p->add<eng::Image>()->color = ui::color::Shade;
  Object* box = &ui::panel(scene, p, "QuitDialog", {{0.5f, 0.5f}, {0, 0}, {640, 380}}, ui::color::Panel)->object();
  ui::label(scene, box, "QuitTitle", "QUIT GAME?", {{0.5f, 1}, {0, -70}, {560, 80}}, 56, ui::color::Yellow);
  ui::label(scene, box, "QuitQuestion", "Your progress is saved.", {{0.5f, 0.5f}, {0, 20}, {560, 50}}, 30,
            ui::color::White, false);
  ui::button(scene, box, menu, {"QuitYesButton", "YES", {{0.5f, 0}, {-140, 80}, {220, 96}}, ui::color::Red, 40, "OnQuitYes", {}});
  ui::button(scene, box, menu, {"QuitNoButton", "NO", {{0.5f, 0}, {140, 80}, {220, 96}}, ui::color::Green, 40, "OnQuitNo", {}});
}

void buildLoadingPanel(Scene& scene, Object* root, LGENQ& menu) {
  Object* p = screen(scene, root, "LoadingPanel", false);
  menu.LoadingPanel = p;
  p->add<eng::Image>()->color = ui::color::Night;
  ui::label(scene, p, "LoadingTitle", "STUNT DRIVE", {{0.5f, 0.5f}, {0, 120}, {900, 120}}, 96, ui::color::Yellow);
  ui::label(scene, p, "LoadingText", "LOADING...", {{0.5f, 0.5f}, {0, -40}, {600, 60}}, 40);
  Object* bar = &ui::panel(scene, p, "loadingbar", {{0.5f, 0.5f}, {0, -120}, {760, 44}}, ui::color::Slate)->object();
  eng::Slider* slider = bar->add<eng::Slider>();
  slider->setRange(0, LGENQ::kLoadedValue);
  slider->setValue(0);
  slider->interactable = false;
  menu.loadingbar = slider;
  ui::label(scene, p, "LoadingTip", "TIP: hold the throttle on ramps, let go in the air.", {{0.5f, 0}, {0, 80}, {1000, 44}},
            28, ui::color::White, false);
}

void buildOverlay(Scene& scene, Object* root, LGENQ& menu) {
  Object* o = screen(scene, root, "addloading", false);
  o->add<eng::Image>()->color = ui::color::Night;
  ui::label(scene, o, "OverlayText", "LOADING...", {{0.5f, 0.5f}, {0, 0}, {600, 80}}, 48);
  menu.addloading = o;
}
}  // namespace

void buildMainMenuScene(Scene& scene) {
  Object* controller = scene.createObject("LGENQ");
  LGENQ& menu = *controller->add<LGENQ>();
  // After the controller, so the first-run sound setting is in the store when it looks.
  SoundButtons& sound = *controller->add<SoundButtons>();

  Object* root = ui::canvas(scene, "MenuCanvas");
  ui::fill(scene, root, "Background")->add<eng::Image>()->color = ui::color::Night;
  buildMainPanel(scene, root, menu);
  buildModePanel(scene, root, menu);
  buildLevelList(scene, root, menu, kRampsList, menu.LevelNum, menu.Rampslevelsimg);
  buildLevelList(scene, root, menu, kImpossibleList, menu.levelnum2, menu.stuntsimg);
  buildLevelList(scene, root, menu, kDeathList, menu.levelnum3, menu.DeathImg);
  menu.Cashin = ui::cashBadge(scene, root, "Cashin", {{1, 1}, {-150, -52}, {250, 72}});
  buildQuitPanel(scene, root, menu);
  buildLoadingPanel(scene, root, menu);
  buildOverlay(scene, root, menu);
  sound.soundoffbtn = menu.soundoffbtn;
  sound.soundonbtnb = menu.soundonbtnb;
}
