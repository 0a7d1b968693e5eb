// Main-menu layout for a landscape screen (1280×720 design size), wired to LGENQ.
#include "scenes/MainMenuScene.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "gameplay/CashLabel.h"
#include "progress/GameplayMode.h"
#include "progress/LGENQ.h"
#include "progress/MenuBackKey.h"
#include "progress/SoundButtons.h"
#include "scenes/AdPlacements.h"
#include "scenes/CustomCourseList.h"
#include "scenes/MenuArt.h"
#include "scenes/MenuArtCover.h"
#include "scenes/PrepareChosenCourse.h"
#include "scenes/UiKit.h"

namespace {
using eng::Icon;
using eng::Object;
using eng::Scene;
using eng::Vec2;
using eng::Vec4;
namespace color = ui::color;

// Everything that differs between the three level screens, so that buildLevelList can make all of
// them. The two list names are prefixes: indexed() adds the level's position to them for the
// button and lock objects.
struct LevelListDef {
  const char* panelName;
  const char* buttonList;
  const char* lockList;
  GameplayMode mode;
  int columns;
  Vec2 cell;
  Vec4 color;
};

// Columns and cell width have to fit the 1280 design width with 26 between cells: 6 x 150 + 5 x 26
// = 1030 here, 1080 for the seven narrower columns below, 878 for the four wide ones.
const LevelListDef kRampsList{"Ramptrack", "LevelNum", "Rampslevelsimg", GameplayMode::Ramps, 6, {150, 120}, color::Orange};
const LevelListDef kImpossibleList{"Impossibletrack", "levelnum2", "stuntsimg", GameplayMode::Impossible, 7, {132, 120},
                                   color::Blue};
const LevelListDef kDeathList{"DeathTrack", "levelnum3", "DeathImg", GameplayMode::Death, 4, {200, 200}, color::Red};

// Counts from zero, unlike the numbers shown to the player: indexed("LevelNum", 3) gives
// "LevelNum[3]", the button captioned 4.
std::string indexed(const char* list, int i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

// Sets a screen's starting state. MainPanel alone is built active, so the menu opens on it and the
// others wait to be switched on.
Object* screen(Object* parent, const char* name, bool active) {
  Object* o = ui::fill(parent, name);
  o->setActive(active);
  return o;
}

// The stretched placement is just a start: MenuArtCover replaces it with a centred rectangle in
// the picture's own proportions. That is why preserveAspect is off, as fitting the picture a
// second time is not wanted.
void backdrop(Object* parent) {
  eng::UiBuilder::image(*parent, {.name = "Background", .sprite = menuBackdrop(), .place = {.stretch = true},
                                  .preserveAspect = false})
      ->add<MenuArtCover>();
}

// The mode screen and the level lists share one operation and pass no index, so the press itself
// does not tell LGENQ which screen it came from.
void backButton(Object* parent, LGENQ& menu, const std::string& name) {
  ui::button(parent, menu, {name, "", {{0, 1}, {72, -64}, {96, 96}}, color::Slate, 32, "LevelBackbtn", {}, Icon::ArrowLeft, true});
}

// One line between the back button and the cash badge, whatever the mode's name.
void heading(Object* parent, const std::string& text) {
  ui::label(parent, "Title", text, {{0.5f, 1}, {0, -64}, {800, 90}}, 40, color::Yellow);
}

// A round icon button with a small caption under it. The caption's box is just wider than "MORE GAMES",
// so the bottom banner beside the row stays clear of it.
void roundButton(Object* parent, LGENQ& menu, const char* name, const char* caption, Icon icon, Vec4 tint, float x,
                 const char* operation) {
  // Anchored to the bottom right corner, so x is negative. Callers step it by 140, which leaves 36
  // between buttons 104 wide.
  eng::Button* b = ui::button(parent, menu, {name, "", {{1, 0}, {x, 96}, {104, 104}}, tint, 30, operation, {}, icon, true});
  // A child of the button, so it disappears along with it. The two SOUND buttons share one spot
  // and would otherwise show both captions.
  ui::label(&b->object(), "Caption", caption, {{0.5f, 0}, {0, -20}, {156, 34}}, 22, color::White, false);
}

// Each button names its operation as a string on the component passed in, LGENQ or
// CustomCourseList. The compiler cannot check these names, so a handler renamed there must be
// renamed here too.
void buildMainPanel(Object* root, LGENQ& menu, CustomCourseList& custom) {
  Object* p = screen(root, "MainPanel", true);
  menu.MainPanel = p;
  ui::label(p, "GameTitle", "STUNT DRIVE", {{0.5f, 0.5f}, {0, 175}, {1100, 160}}, 128, color::Yellow);
  ui::label(p, "Tagline", "RAMPS  *  LOOPS  *  IMPOSSIBLE TRACKS", {{0.5f, 0.5f}, {0, 78}, {900, 50}}, 30, color::White, false);
  ui::button(p, menu, {"PlayButton", "PLAY", {{0.5f, 0.5f}, {0, -60}, {400, 136}}, color::Green, 68, "OnPlay", {}, Icon::Play});
  // The course editor, under PLAY and clear of the round buttons in the corners.
  ui::button(p, custom, {"CreateButton", "CREATE", {{0.5f, 0.5f}, {0, -196}, {300, 84}}, color::Blue, 40, "OnCreate", {}, Icon::Settings});
  // Built by hand because roundButton anchors to the right. The caption still lines up with the
  // others: the button's lower edge is at 96 - 52 = 44, and 20 below that is 24.
  ui::button(p, menu, {"QuitButton", "", {{0, 0}, {90, 96}, {104, 104}}, color::Red, 30, "OnQuit", {}, Icon::Close, true});
  ui::label(p, "QuitCaption", "QUIT", {{0, 0}, {90, 24}, {160, 34}}, 22, color::White, false);
  // The sound pair overlaps exactly and sends the same operation, so one of the two must be
  // inactive at a time. Go by the icon, not the name: soundoffbtn carries the sound-on icon.
  roundButton(p, menu, "soundoffbtn", "SOUND", Icon::SoundOn, color::Blue, -90, "soundfun");
  roundButton(p, menu, "soundonbtnb", "SOUND", Icon::SoundOff, color::Slate, -90, "soundfun");
  // Looked up by name since roundButton returns nothing; the strings must match the two calls
  // above.
  menu.soundoffbtn = p->findChild("soundoffbtn");
  menu.soundonbtnb = p->findChild("soundonbtnb");
  menu.soundonbtnb->setActive(false);
  roundButton(p, menu, "RateUsButton", "RATE US", Icon::Star, color::Purple, -230, "rateUs");
  roundButton(p, menu, "MoreAppsButton", "MORE GAMES", Icon::GamePad, color::Purple, -370, "moreApps");
}

void buildModePanel(Object* root, LGENQ& menu, CustomCourseList& custom) {
  Object* p = screen(root, "modeSelection", false);
  menu.modeSelection = p;
  p->add<eng::Image>()->color = {0, 0, 0, 0.35f};
  heading(p, "SELECT MODE");
  struct Card {
    const char* name;
    const char* operation;
    GameplayMode mode;
    Vec4 color;
    Icon icon;
    // Card centre, measured from the middle of the screen. Steps of 310 leave 20 between cards 290
    // wide, and the outermost edges fall at 465 + 145 = 610, inside the 640 half-width.
    float x;
  };
  // Four cards in a row: the three modes, then the player's own courses.
  const Card cards[] = {{"RampsButton", "Rampstracks", GameplayMode::Ramps, color::Orange, Icon::ArrowUp, -465},
                        {"ImpossibleButton", "Impossibletracks", GameplayMode::Impossible, color::Blue, Icon::Star, -155},
                        {"DeathButton", "DeathTracks", GameplayMode::Death, color::Red, Icon::Close, 155}};
  for (const Card& c : cards) {
    // The level list reads its title and count from the same place, so card and list cannot
    // disagree.
    const GameplayModeInfo& info = gameplayModeInfo(c.mode);
    eng::Button* b = ui::button(p, menu, {c.name, "", {{0.5f, 0.5f}, {c.x, -30}, {290, 420}}, c.color, 48, c.operation, {}, {}, false});
    ui::icon(&b->object(), "ModeIcon", c.icon, {{0.5f, 0.5f}, {0, 70}, {130, 130}});
    ui::label(&b->object(), "ModeName", std::string(info.title), {{0.5f, 0.5f}, {0, -60}, {276, 70}}, 38);
    ui::label(&b->object(), "LevelCount", std::to_string(info.levelCount) + " LEVELS", {{0.5f, 0.5f}, {0, -120}, {270, 44}},
              28, color::White, false);
  }
  // Kept out of the loop because it reports to the course list instead of LGENQ and has no
  // GameplayMode to take a title or count from.
  eng::Button* b = ui::button(p, custom, {"CustomButton", "", {{0.5f, 0.5f}, {465, -30}, {290, 420}}, color::Purple, 48, "OnCustom", {}, {}, false});
  ui::icon(&b->object(), "ModeIcon", Icon::Settings, {{0.5f, 0.5f}, {0, 70}, {130, 130}});
  ui::label(&b->object(), "ModeName", "CUSTOM", {{0.5f, 0.5f}, {0, -60}, {276, 70}}, 38);
  ui::label(&b->object(), "LevelCount", "MY COURSES", {{0.5f, 0.5f}, {0, -120}, {270, 44}}, 28, color::White, false);
  backButton(p, menu, "ModeBackButton");
}

// Appends one button and one lock per level, in level order, so the same index in both vectors
// means the same level. They belong to LGENQ and are filled in place; skipping an entry in either
// would shift every later lock.
void buildLevelList(Object* root, LGENQ& menu, const LevelListDef& def, std::vector<eng::Button*>& buttons,
                    std::vector<Object*>& locks) {
  Object* p = screen(root, def.panelName, false);
  p->add<eng::Image>()->color = {0, 0, 0, 0.35f};
  const GameplayModeInfo& info = gameplayModeInfo(def.mode);
  heading(p, std::string(info.title) + " - SELECT LEVEL");
  const int count = info.levelCount;
  // Rounds up so that a part-filled last row counts: 20 levels in 6 columns would give 25 / 6 = 4
  // rows.
  const int rows = (count + def.columns - 1) / def.columns;
  const Vec2 pitch = def.cell + Vec2(26, 26);
  for (int i = 0; i < count; ++i) {
    const int row = i / def.columns, col = i % def.columns;
    // The last row may be short and is centred on its own count. With 20 levels in 6 columns it
    // holds 20 - 18 = 2, placed half a pitch left and right of the middle.
    const int inRow = std::min(def.columns, count - row * def.columns);
    // Row 0 is the highest, as y grows upwards. The 40 taken off lowers the whole grid away from
    // the heading: four rows at a pitch of 146 put the first at 1.5 x 146 - 40 = 179.
    const Vec2 at{(float(col) - float(inRow - 1) / 2) * pitch.x, (float(rows - 1) / 2 - float(row)) * pitch.y - 40};
    // LevelSelection receives the zero-based index, while the caption shows one more.
    eng::Button* b = ui::button(p, menu, {indexed(def.buttonList, i), std::to_string(i + 1), {{0.5f, 0.5f}, at, def.cell},
                                          def.color, 56, "LevelSelection", i, {}, false});
    // Locked until the controller's unlock pass says otherwise.
    b->interactable = false;
    buttons.push_back(b);
    // A lock badge on the corner; the number stays readable, dimmed with the locked button.
    const float badge = def.cell.y * 0.46f;
    // Its centre lies 0.3 of its size inside the corner, so 0.2 sticks out: about 11 for a cell
    // 120 high and 18 for one 200 high, both less than the 26 between cells.
    Object* lock = eng::UiBuilder::image(b->object(), {.name = indexed(def.lockList, i), .sprite = eng::UiSkin::get().knob(),
                                                       .place = {{1, 1}, {-badge * 0.3f, -badge * 0.3f}, {badge, badge}},
                                                       .color = {0.10f, 0.10f, 0.16f, 1}});
    // Child of the badge, so hiding the entry in locks removes both pictures.
    ui::icon(lock, "Lock", Icon::Lock, {{0.5f, 0.5f}, {0, 1}, {badge * 0.62f, badge * 0.62f}}, color::Yellow);
    locks.push_back(lock);
  }
  backButton(p, menu, std::string(def.panelName) + "BackButton");
  // Hands the screen to the controller by mode. Another mode's list would need its own line here,
  // or LGENQ would have no pointer to its screen.
  if (def.mode == GameplayMode::Ramps) menu.Ramptrack = p;
  if (def.mode == GameplayMode::Impossible) menu.Impossibletrack = p;
  if (def.mode == GameplayMode::Death) menu.DeathTrack = p;
}

// The player's own courses, a row each: name, best time and proof, PLAY and EDIT.
void buildCustomPanel(Object* root, CustomCourseList& custom) {
  Object* p = screen(root, "CustomTrack", false);
  custom.panel = p;
  p->add<eng::Image>()->color = {0, 0, 0, 0.35f};
  heading(p, "CUSTOM - MY COURSES");
  // A fixed set of blank rows, made once. The pointers stored in custom.rows let the course list
  // fill them in without building any interface itself.
  for (int r = 0; r < CustomCourseList::kRows; ++r) {
    Object* row = &ui::panel(p, indexed("CustomRow", r), {{0.5f, 0.5f}, {0, 190 - 80.0f * float(r)}, {940, 72}}, color::Panel)->object();
    CustomCourseList::Row& out = custom.rows[std::size_t(r)];
    out.root = row;
    out.name = ui::label(row, "CustomName", "", {{0, 0.5f}, {300, 12}, {560, 40}}, 30, color::Yellow);
    out.name->alignment = eng::TextAlign::MiddleLeft;
    out.details = ui::label(row, "CustomDetails", "", {{0, 0.5f}, {300, -20}, {560, 26}}, 20, color::White, false);
    out.details->alignment = eng::TextAlign::MiddleLeft;
    // The index sent by PLAY and EDIT is the row's place on the screen, not a course number, which
    // matters once there is more than one page.
    out.play = ui::button(row, custom, {indexed("CustomPlay", r), "PLAY", {{1, 0.5f}, {-230, 0}, {150, 58}}, color::Green, 28, "PlayCustom", r, Icon::Play});
    ui::button(row, custom, {indexed("CustomEdit", r), "EDIT", {{1, 0.5f}, {-76, 0}, {130, 58}}, color::Blue, 28, "EditCustom", r, {}, false});
    // Hidden until there is a course to show, since its texts are still empty.
    row->setActive(false);
  }
  custom.empty = ui::label(p, "CustomEmpty", "No courses yet. Make one with CREATE.", {{0.5f, 0.5f}, {0, 60}, {900, 50}}, 32, color::White);
  // Pages at the bottom left, clear of the banner in the middle.
  ui::button(p, custom, {"CustomPrevButton", "", {{0, 0}, {80, 70}, {80, 64}}, color::Slate, 24, "PagePrev", {}, Icon::ArrowLeft});
  custom.page = ui::label(p, "CustomPage", "1 / 1", {{0, 0}, {190, 70}, {120, 50}}, 28, color::White);
  ui::button(p, custom, {"CustomNextButton", "", {{0, 0}, {300, 70}, {80, 64}}, color::Slate, 24, "PageNext", {}, Icon::ArrowRight});
  ui::button(p, custom, {"CustomCreateButton", "CREATE", {{1, 0}, {-170, 70}, {240, 72}}, color::Blue, 34, "OnCreate", {}, Icon::Settings});
  // Same place and look as backButton, which cannot be used because it reports to LGENQ.
  ui::button(p, custom, {"CustomTrackBackButton", "", {{0, 1}, {72, -64}, {96, 96}}, color::Slate, 32, "OnCustomBack", {}, Icon::ArrowLeft, true});
}

void buildQuitPanel(Object* root, LGENQ& menu) {
  Object* p = screen(root, "QuitPanel", false);
  menu.QuitPanel = p;
  p->add<eng::Image>()->color = color::Shade;
  // Inside the shaded screen, so switching QuitPanel shows or hides shade and dialog together.
  Object* box = &ui::panel(p, "QuitDialog", {{0.5f, 0.5f}, {0, 0}, {660, 400}}, color::Panel)->object();
  ui::label(box, "QuitTitle", "QUIT GAME?", {{0.5f, 1}, {0, -76}, {580, 80}}, 58, color::Yellow);
  ui::label(box, "QuitQuestion", "Your cars and levels are saved.", {{0.5f, 0.5f}, {0, 16}, {580, 50}}, 30, color::White, false);
  // Colour and sign agree: yes is green with a tick, no is red with a cross.
  ui::button(box, menu, {"QuitYesButton", "YES", {{0.5f, 0}, {-140, 92}, {230, 100}}, color::Green, 42, "OnQuitYes", {}, Icon::Check});
  ui::button(box, menu, {"QuitNoButton", "NO", {{0.5f, 0}, {140, 92}, {230, 100}}, color::Red, 42, "OnQuitNo", {}, Icon::Close});
}

void buildLoadingPanel(Object* root, LGENQ& menu) {
  Object* p = screen(root, "LoadingPanel", false);
  menu.LoadingPanel = p;
  // Starts its work in onEnable, so it belongs on this panel, which screen() has already made
  // inactive: nothing is prepared until the panel is shown. The mode and level must be stored
  // before that.
  p->add<PrepareChosenCourse>();
  backdrop(p);
  ui::label(p, "LoadingTitle", "STUNT DRIVE", {{0.5f, 0.5f}, {0, 150}, {1000, 140}}, 110, color::Yellow);
  ui::label(p, "LoadingText", "LOADING...", {{0.5f, 0}, {0, 170}, {600, 56}}, 40);
  // Uses the controller's own constant so that the bar and the code driving it stay in step.
  menu.loadingbar = ui::bar(p, "loadingbar", {{0.5f, 0}, {0, 110}, {780, 46}}, LGENQ::kLoadedValue, color::Green);
  ui::label(p, "LoadingTip", "TIP: keep the throttle down on a ramp and let go in the air.", {{0.5f, 0}, {0, 50}, {1100, 40}},
            26, color::White, false);
}

void buildOverlay(Object* root, LGENQ& menu) {
  Object* o = screen(root, "addloading", false);
  o->add<eng::Image>()->color = color::Night;
  ui::label(o, "OverlayText", "LOADING...", {{0.5f, 0.5f}, {0, 0}, {600, 80}}, 48);
  menu.addloading = o;
}
}  // namespace

// The controller's components come first because the panel builders wire buttons to them and store
// pointers in them. On the canvas, later children draw over earlier ones, so the order of the
// build calls is also the stacking order.
void buildMainMenuScene(Scene& scene) {
  Object* controller = scene.createObject("LGENQ");
  LGENQ& menu = *controller->add<LGENQ>();
  controller->add<MenuBackKey>()->menu = &menu;
  // After the controller, so the first-run sound setting is in the store when it looks.
  SoundButtons& sound = *controller->add<SoundButtons>();
  CustomCourseList& custom = *controller->add<CustomCourseList>();

  Object* root = ui::canvas(scene, "MenuCanvas");
  backdrop(root);
  buildMainPanel(root, menu, custom);
  buildModePanel(root, menu, custom);
  buildLevelList(root, menu, kRampsList, menu.LevelNum, menu.Rampslevelsimg);
  buildLevelList(root, menu, kImpossibleList, menu.levelnum2, menu.stuntsimg);
  buildLevelList(root, menu, kDeathList, menu.levelnum3, menu.DeathImg);
  buildCustomPanel(root, custom);
  // Over every list's shade, under the quit dialog's.
  menu.Cashin = ui::cashBadge(root, "Cashin", {{1, 1}, {-150, -56}, {260, 76}});
  menu.Cashin->object().add<CashLabel>()->label = menu.Cashin;
  // Can be set only after the main and mode panels are built; before that both pointers are still
  // unset.
  custom.modePanel = menu.modeSelection;
  custom.mainPanel = menu.MainPanel;
  buildQuitPanel(root, menu);
  buildLoadingPanel(root, menu);
  // Last of the screens, so that it covers all the others, the quit dialog and loading panel
  // included.
  buildOverlay(root, menu);
  // Copied from LGENQ, where buildMainPanel left them.
  sound.soundoffbtn = menu.soundoffbtn;
  sound.soundonbtnb = menu.soundonbtnb;
  attachMenuAds(scene, *root, menu);
}
