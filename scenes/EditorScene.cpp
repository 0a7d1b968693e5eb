// Editor layout for a landscape screen (1280×720 design size): a top bar, the piece list on the left,
// the attribute panel on the right, the palette and test-drive bar at the bottom, the view behind.
#include "scenes/EditorScene.h"

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "level/CourseRules.h"
#include "scenes/EditorSceneCamera.h"
#include "scenes/EditorSceneScreen.h"
#include "scenes/SkyAndSun.h"
#include "scenes/UiKit.h"

namespace {
using eng::Icon;
using eng::Object;
using eng::Vec2;
using eng::Vec4;
namespace color = ui::color;

constexpr Vec4 kBar{0.07f, 0.09f, 0.18f, 0.88f};
constexpr Vec4 kPanel{0.09f, 0.12f, 0.23f, 0.9f};

// Builds names such as "PieceRow[3]", so each repeated control has a name of its own.
std::string indexed(const char* list, int i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

// A place from the top-left corner of the screen: x and y of the centre, measured down from the top.
ui::Place topLeft(float x, float y, float w, float h) { return {{0, 1}, {x, -y}, {w, h}}; }
// The same from the top-right corner, x measured on the 1280-wide design, so wider screens push it right.
ui::Place topRight(float x, float y, float w, float h) { return {{1, 1}, {x - 1280, -y}, {w, h}}; }

// A button with the bars' usual font size of 24. op names the screen's operation to run, and arg,
// where given, goes with it, which lets one operation serve many buttons.
eng::Button* barButton(Object* parent, EditorScreen& screen, const char* name, const char* caption, ui::Place place, Vec4 tint,
                       const char* op, std::optional<int> arg = std::nullopt, std::optional<Icon> icon = std::nullopt) {
  return ui::button(parent, screen, {name, caption, place, tint, 24, op, arg, icon, false});
}

void buildTopBar(Object* root, EditorScreen& s) {
  // 4000 wide and centred, the bar still reaches both edges on screens much wider than the 1280
  // design. Its centre is 40 below the top at a height of 80, so it touches the top edge.
  ui::panel(root, "TopBar", {{0.5f, 1}, {0, -40}, {4000, 80}}, kBar, false);
  ui::button(root, s, {"EditorBackButton", "", topLeft(48, 40, 68, 68), color::Slate, 24, "OnMenu", {}, Icon::ArrowLeft, true});
  // The button's own caption stays empty. The course name goes in a separate label, which the
  // screen keeps in nameText so it can change the words later.
  eng::Button* name = barButton(root, s, "NameField", "", topLeft(250, 40, 300, 60), {0.05f, 0.07f, 0.14f, 0.9f}, "OnName");
  s.nameFrame = name->object().get<eng::Image>();
  s.nameText = ui::label(&name->object(), "NameText", "", {{0.5f, 0.5f}, {0, 0}, {284, 56}}, 26, color::Yellow);
  s.undoButton = barButton(root, s, "UndoButton", "UNDO", topLeft(470, 40, 120, 60), color::Slate, "OnUndo");
  s.redoButton = barButton(root, s, "RedoButton", "REDO", topLeft(598, 40, 120, 60), color::Slate, "OnRedo");
  barButton(root, s, "SaveButton", "SAVE", topLeft(726, 40, 120, 60), color::Green, "OnSave", {}, Icon::Check);
  // From here on the controls hang from the right edge. Centre 854 on the design width becomes 854
  // - 1280 = -426, and at 1280 wide this button starts at 794, 8 past the end of SAVE at 786.
  eng::Button* cam = barButton(root, s, "CameraButton", "", topRight(854, 40, 120, 60), color::Blue, "OnCamera");
  s.cameraText = ui::label(&cam->object(), "CameraText", "ORBIT", {{0.5f, 0.5f}, {0, 0}, {110, 56}}, 24);
  eng::Button* check = barButton(root, s, "CheckButton", "", topRight(982, 40, 120, 60), color::Purple, "OnCheck");
  s.checkText = ui::label(&check->object(), "CheckText", "CHECK", {{0.5f, 0.5f}, {0, 0}, {110, 56}}, 24);
  barButton(root, s, "NewButton", "NEW", topRight(1100, 40, 100, 60), color::Slate, "OnNew");
  s.provenMark = ui::label(root, "ProvenMark", "", topRight(1215, 40, 120, 60), 18, color::White);
}

void buildPieceList(Object* root, EditorScreen& s) {
  // The panel spans 88 to 624 down the 720 design height, which leaves 8 below the top bar and 8
  // above the bottom bar. A change to either bar's height has to be matched here and in the
  // attribute panel.
  Object* p = &ui::panel(root, "PieceList", topLeft(156, 356, 296, 536), kPanel)->object();
  ui::label(p, "PieceListTitle", "PIECES", {{0, 1}, {80, -26}, {150, 40}}, 26, color::Yellow);
  ui::button(p, s, {"ListUpButton", "", {{1, 1}, {-84, -26}, {44, 40}}, color::Slate, 20, "ListUp", {}, Icon::ArrowUp});
  ui::button(p, s, {"ListDownButton", "", {{1, 1}, {-34, -26}, {44, 40}}, color::Slate, 20, "ListDown", {}, Icon::ArrowDown});
  for (int r = 0; r < EditorScreen::kListRows; ++r) {
    // Rows are 32 high at a step of 35, so 3 stays free between them. Row r ends 82 + 35r below
    // the panel's top and the edit buttons start at 484, so row 11, ending at 467, is the last
    // with room. r is passed as a row on screen, not as a piece index.
    eng::Button* b = ui::button(p, s, {indexed("PieceRow", r), "", {{0.5f, 1}, {0, -66 - 35.0f * float(r)}, {278, 32}},
                                       {0.20f, 0.26f, 0.42f, 1}, 18, "SelectRow", r, {}, false});
    // The text is a child of the row's button and moves with it. Wrapping is turned off below
    // because the row has height for a single line.
    eng::Text* t = ui::label(&b->object(), "RowText", "", {{0.5f, 0.5f}, {4, 0}, {262, 30}}, 17, color::White, false);
    t->alignment = eng::TextAlign::MiddleLeft;
    t->wrap = false;
    // The braces fill the entry by position: button, its frame image, then the text. Keep this
    // order in step with the fields of the row type.
    s.list[std::size_t(r)] = {b, b->object().get<eng::Image>(), t};
  }
  // Reorder, copy and delete the selected piece.
  const char* names[] = {"MoveUpButton", "MoveDownButton", "DuplicateButton", "DeleteButton"};
  // The four arrays are read by the same index in the loop below, so an entry added or moved in
  // one must be added or moved in the others, and the loop's count with them.
  const char* captions[] = {"UP", "DOWN", "COPY", "DELETE"};
  const char* ops[] = {"MoveUp", "MoveDown", "Duplicate", "Delete"};
  const Vec4 tints[] = {color::Slate, color::Slate, color::Blue, color::Red};
  // The buttons are 68 wide at a step of 73, which leaves 5 between them. The last is centred at
  // 38 + 219 = 257 and ends at 291, inside the panel's 296.
  for (int i = 0; i < 4; ++i)
    ui::button(p, s, {names[i], captions[i], {{0, 0}, {38 + 73.0f * float(i), 30}, {68, 44}}, tints[i], 15, ops[i], {}, {}, false});
}

void buildAttributePanel(Object* root, EditorScreen& s) {
  Object* p = &ui::panel(root, "AttributePanel", topRight(1124, 356, 296, 536), kPanel)->object();
  s.attributeTitle = ui::label(p, "AttributeTitle", "", {{0.5f, 1}, {0, -22}, {280, 34}}, 22, color::Yellow);
  s.attributeNote = ui::label(p, "AttributeNote", "", {{0.5f, 1}, {0, -46}, {280, 22}}, 15, color::Red, false);
  for (int r = 0; r < EditorScreen::kAttributeRows; ++r) {
    // The row's labels, buttons and slider hang from one node, kept in a.root as the handle to the
    // row as a whole. Row r ends 102 + 46r below the panel's top and the item adder starts at 486,
    // so row 8, ending at 470, is the last with room.
    Object* row = ui::node(p, indexed("AttributeRow", r), {{0.5f, 1}, {0, -80 - 46.0f * float(r)}, {272, 44}});
    EditorScreen::AttributeRow& a = s.attributes[std::size_t(r)];
    a.root = row;
    a.name = ui::label(row, "AttributeName", "", {{0, 1}, {74, -10}, {140, 22}}, 17, color::White, false);
    a.name->alignment = eng::TextAlign::MiddleLeft;
    a.value = ui::label(row, "AttributeValue", "", {{1, 1}, {-80, -10}, {150, 22}}, 17, color::Yellow);
    a.value->alignment = eng::TextAlign::MiddleRight;
    // Both buttons pass the row number, so a single operation for minus and one for plus serve the
    // whole list.
    ui::button(row, s, {indexed("AttributeMinus", r), "-", {{0, 0}, {20, 13}, {40, 26}}, color::Slate, 22, "AttributeMinus", r, {}, false});
    ui::button(row, s, {indexed("AttributePlus", r), "+", {{1, 0}, {-20, 13}, {40, 26}}, color::Slate, 22, "AttributePlus", r, {}, false});
    // The slider is given no operation here. The screen gets its pointer instead. In the 272-wide
    // row it spans 46 to 226, between the minus button ending at 40 and the plus button starting
    // at 232.
    a.slider = eng::UiBuilder::slider(*row, {.name = indexed("AttributeSlider", r), .place = {{0.5f, 0}, {0, 13}, {180, 18}},
                                             .fillColor = color::Orange})
                   ->get<eng::Slider>();
  }
  // Items go on the selected piece: a chooser of every kind the format has, and ADD.
  Object* adder = ui::node(p, "ItemAdder", {{0.5f, 0}, {0, 28}, {280, 44}});
  s.itemAdder = adder;
  ui::button(adder, s, {"ItemPrevButton", "", {{0, 0.5f}, {22, 0}, {40, 40}}, color::Slate, 20, "ItemPrev", {}, Icon::ArrowLeft});
  s.itemKindText = ui::label(adder, "ItemKindText", "", {{0.5f, 0.5f}, {-38, 0}, {120, 36}}, 17, color::White);
  ui::button(adder, s, {"ItemNextButton", "", {{1, 0.5f}, {-126, 0}, {40, 40}}, color::Slate, 20, "ItemNext", {}, Icon::ArrowRight});
  ui::button(adder, s, {"AddItemButton", "ADD", {{1, 0.5f}, {-50, 0}, {100, 40}}, color::Green, 20, "AddItem", {}, {}, false});
}

// A palette caption's font: long words get a smaller one so every caption keeps clear of its button's
// edges (a bold capital is about 0.68 of the font size wide).
float paletteFontSize(const std::string& caption) {
  // kRoom is the palette button's width of 82 less 8 on each side, so 66. It must follow the width
  // used in buildBottomBar.
  constexpr float kFont = 15, kRoom = 82 - 2 * 8;
  // Six letters would allow 66 / 4.08 = 16.2 and get the full 15, while eight letters get 66 /
  // 5.44 = 12.1. An empty caption divides by zero in floating point, which gives infinity, and so
  // also ends at 15.
  return std::min(kFont, kRoom / (0.68f * float(caption.size())));
}

void buildBottomBar(Object* root, EditorScreen& s) {
  ui::panel(root, "BottomBar", {{0.5f, 0}, {0, 44}, {4000, 88}}, kBar, false);
  // The palette: one button per piece kind, inserted after the selected piece.
  const auto kinds = allPieceKinds();
  // The button passes its index in allPieceKinds() to "Insert", so whoever handles it must look
  // the kind up in that same order. Buttons step by 86. At the 1280 design width the ninth ends at
  // 777, and a tenth would end at 863, beyond the vehicle button's left edge at 794.
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    std::string caption = pieceKindName(kinds[i]);
    // The cast matters because toupper is undefined for negative values other than EOF, and a
    // plain char may be negative.
    for (char& c : caption) c = char(std::toupper(static_cast<unsigned char>(c)));
    ui::button(root, s, {"Palette[" + std::string(pieceKindName(kinds[i])) + "]", caption,
                         {{0, 0}, {48 + 86.0f * float(i), 44}, {82, 64}},
                         kinds[i] == PieceKind::Finish ? color::Slate : color::Orange, paletteFontSize(caption), "Insert", int(i), {}, false});
  }
  // Test drive: the vehicle, then from the start or from the selected piece.
  ui::button(root, s, {"VehiclePrevButton", "", {{1, 0}, {-466, 44}, {40, 56}}, color::Slate, 20, "OnVehiclePrev", {}, Icon::ArrowLeft});
  s.vehicleText = ui::label(root, "VehicleText", "", {{1, 0}, {-376, 44}, {136, 56}}, 18, color::White);
  ui::button(root, s, {"VehicleNextButton", "", {{1, 0}, {-286, 44}, {40, 56}}, color::Slate, 20, "OnVehicleNext", {}, Icon::ArrowRight});
  barButton(root, s, "DriveButton", "DRIVE", {{1, 0}, {-190, 44}, {136, 64}}, color::Green, "OnDrive", {}, Icon::Play);
  s.driveHereButton = barButton(root, s, "DriveHereButton", "FROM HERE", {{1, 0}, {-64, 44}, {112, 64}}, color::Orange, "OnDriveHere");
  // The caption is too long for the bars' usual 24 on a button 112 wide. This counts on ui::button
  // keeping its caption in a child named "Text".
  s.driveHereButton->object().findChild("Text")->get<eng::Text>()->fontSize = 17;
  // The line spans 93 to 123 above the bottom edge, just clear of the 88-high bar.
  s.status = ui::label(root, "StatusText", "", {{0.5f, 0}, {0, 108}, {660, 30}}, 19, color::White, false);
}

// Builds the progress strip and the result window of a check. Both are switched off once they are
// filled, and the screen keeps their objects in checkProgress and resultPanel so that it can show
// them when needed.
void buildCheckOverlays(Object* root, EditorScreen& s) {
  Object* progress = &ui::panel(root, "CheckProgress", {{0.5f, 1}, {0, -112}, {520, 52}}, kBar)->object();
  s.checkProgress = progress;
  s.checkBar = ui::bar(progress, "CheckBar", {{0.5f, 0.5f}, {0, -9}, {480, 14}}, 1, color::Purple);
  s.checkProgressText = ui::label(progress, "CheckProgressText", "", {{0.5f, 0.5f}, {0, 11}, {480, 24}}, 17, color::White);
  progress->setActive(false);
  Object* result = &ui::panel(root, "CheckResult", {{0.5f, 0.5f}, {0, 20}, {620, 300}}, color::Panel)->object();
  s.resultPanel = result;
  s.resultTitle = ui::label(result, "CheckResultTitle", "", {{0.5f, 1}, {0, -38}, {580, 46}}, 27, color::Green);
  s.resultAutopilot = ui::label(result, "CheckAutopilot", "", {{0.5f, 1}, {0, -98}, {580, 56}}, 19, color::White, false);
  s.resultKeys = ui::label(result, "CheckDriver", "", {{0.5f, 1}, {0, -160}, {580, 56}}, 19, color::White, false);
  ui::button(result, s, {"CheckResultClose", "OK", {{0.5f, 0}, {0, 44}, {160, 56}}, color::Green, 28, "CloseResult", {}, {}, false});
  result->setActive(false);
}
}  // namespace

// Creates the screen component before any control, because the builders bind their buttons to it
// and store in it the pointers it works with later. A control that is renamed or left out here
// must also be followed up in EditorScreen.
void buildEditorScene(eng::Scene& scene) {
  buildSkyAndSun(scene);
  Object* cam = scene.createObject("EditorCameraRig");
  cam->setTag("MainCamera");
  eng::Camera* c = cam->add<eng::Camera>();
  c->fieldOfView = 55;
  c->nearClipPlane = 0.5f;
  // EditorCamera's orbit backs off to 2500 at most, so the point it looks at stays well within
  // this distance.
  c->farClipPlane = 6000;

  Object* view = scene.createObject("EditorCourse");
  Object* controller = scene.createObject("EditorScreen");
  EditorScreen& screen = *controller->add<EditorScreen>();
  screen.viewRoot = view;

  // The game's canvas keeps the whole layout on screen at any shape, so the bars hold every control.
  Object* root = ui::canvas(scene, "EditorCanvas");
  // The pad behind every panel takes the drags, pinches and the wheel that move the view.
  Object* pad = ui::fill(root, "ViewPad");
  // Fully transparent, so the pad covers the screen without hiding the 3D view.
  pad->add<eng::Image>()->color = {0, 0, 0, 0};
  // The camera's state is not set here. Until it is, EditorCamera's update, lateUpdate and onDrag
  // return at once.
  EditorCamera& camera = *pad->add<EditorCamera>();
  camera.cameraObject = cam;
  screen.camera = &camera;

  buildTopBar(root, screen);
  buildPieceList(root, screen);
  buildAttributePanel(root, screen);
  buildBottomBar(root, screen);
  buildCheckOverlays(root, screen);
}
