// The course editor's scene: a change remakes only the pieces from it on (and what it makes matches a
// whole build), the panel's controls cannot push a value outside what the loader accepts, a slider's
// drag is one undo step, unsaved work is never dropped unasked, the view follows drags and pinches,
// bad script lines say what is wrong, and the CUSTOM list shows the player's courses.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "editor/EditorSession.h"
#include "engine/core/Scene.h"
#include "engine/core/ScriptRunner.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "level/CourseRules.h"
#include "scenes/CustomCourseList.h"
#include "scenes/EditorSceneCamera.h"
#include "scenes/EditorSceneCommands.h"
#include "scenes/EditorSceneScreen.h"
#include "scenes/EditorSceneView.h"
#include "tests/scenes/SceneFixture.h"

namespace {

struct EditorSceneTest : SceneFixture {
  std::filesystem::path folder;

  void SetUp() override {
    SceneFixture::SetUp();
    folder = std::filesystem::temp_directory_path() / ("editor-scene-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine.app().setPersistentDataPath(folder);
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  EditorSession& session() { return engine.module<EditorSession>(); }
  EditorScreen& screen() { return *named("EditorScreen")->get<EditorScreen>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step(0.02f);
  }
  // Each built piece's object id and the vertices of its meshes.
  std::map<std::string, std::pair<unsigned, std::size_t>> pieces() {
    std::map<std::string, std::pair<unsigned, std::size_t>> out;
    for (const auto& o : engine.currentScene()->objects()) {
      if (o->isDestroyed() || o->name().rfind("EditorPiece[", 0) != 0) continue;
      std::size_t vertices = 0;
      for (const auto& child : engine.currentScene()->objects())
        for (const eng::Object* p = child.get(); p; p = p->parent())
          if (p == o.get()) {
            if (const auto* f = child->get<eng::MeshFilter>(); f && f->mesh()) vertices += f->mesh()->vertexCount();
            break;
          }
      out[o->name()] = {o->id(), vertices};
    }
    return out;
  }
};

void addPieces(EditorSession& s) {
  s.startBlank("Test");
  for (PieceKind k : {PieceKind::Curve, PieceKind::Straight, PieceKind::Slope, PieceKind::Straight}) {
    const std::size_t end = s.document().pieceCount() - 1;
    ASSERT_TRUE(s.edit([&](CourseDocument& d) { return d.insertPiece(end, k); }));
  }
  ASSERT_TRUE(s.edit([](CourseDocument& d) { return d.insertItem(3, ItemKind::Nitro, 20); }));
}

TEST_F(EditorSceneTest, AChangeRemakesThePiecesFromItOnAndMatchesAWholeBuild) {
  addPieces(session());
  open("Editor");
  frames(2);
  const auto before = pieces();
  ASSERT_EQ(before.size(), session().document().pieceCount());
  ASSERT_TRUE(session().edit([](CourseDocument& d) { return d.setPieceValue(2, "length", 180); }));
  frames(2);
  const auto after = pieces();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t k = 0; k < after.size(); ++k) {
    const std::string name = "EditorPiece[" + std::to_string(k) + "]";
    if (k < 2) EXPECT_EQ(after.at(name).first, before.at(name).first) << name << " lies before the change and must stay";
    else EXPECT_NE(after.at(name).first, before.at(name).first) << name << " lies after the change and must be made again";
  }
  // The same course built whole, in a fresh editor scene, makes the same geometry piece by piece.
  open("Editor");
  frames(1);
  const auto whole = pieces();
  for (const auto& [name, piece] : whole) EXPECT_EQ(after.at(name).second, piece.second) << name;
}

TEST_F(EditorSceneTest, ControlsNeverEnterAValueTheLoaderRefuses) {
  open("Editor");
  frames(1);
  EditorScreen& s = screen();
  const auto kinds = allPieceKinds();
  for (std::size_t k = 0; k + 1 < kinds.size(); ++k) {
    session().startBlank("Mash", true);
    frames(1);
    session().selection = EditorSelection::ofPiece(0);
    s.Insert(int(k));
    frames(1);
    ASSERT_EQ(session().document().course().pieces[1].kind, kinds[k]) << pieceKindName(kinds[k]);
    EXPECT_EQ(s.view()->path().error, "") << "a " << pieceKindName(kinds[k]) << " fresh from the palette must lay";
    // Every slider dragged past both ends, every stepper pressed past both ends.
    for (int row = 0; row < EditorScreen::kAttributeRows; ++row) {
      if (!s.attributes[std::size_t(row)].root->activeSelf()) continue;
      eng::Slider* slider = s.attributes[std::size_t(row)].slider;
      for (float v : {1e6f, -1e6f}) {
        if (slider->object().activeSelf()) slider->setValue(v);
        frames(1);
      }
      for (int i = 0; i < 60; ++i) s.AttributePlus(row);
      for (int i = 0; i < 60; ++i) s.AttributeMinus(row);
      frames(1);
    }
    const std::string text = session().document().text();
    const CourseParseResult parsed = parseCourse(text, "edited.xml");
    EXPECT_TRUE(parsed.course) << pieceKindName(kinds[k]) << ": " << parsed.error << "\n" << text;
  }
}

TEST_F(EditorSceneTest, ADraggedSliderIsOneUndoStep) {
  addPieces(session());
  open("Editor");
  frames(1);
  session().selection = EditorSelection::ofPiece(1);
  frames(1);
  const std::string was = session().document().text();
  eng::Slider* slider = screen().attributes[0].slider;
  // A finger held on the slider while it moves over several frames.
  engine.input().pointer(eng::PointerEvent::Type::Down, 1, {2000, 2000});
  for (float v : {30.0f, 60.0f, 120.0f}) {
    slider->setValue(v);
    frames(1);
  }
  engine.input().pointer(eng::PointerEvent::Type::Up, 1, {2000, 2000});
  frames(1);
  EXPECT_NE(session().document().text(), was);
  EXPECT_TRUE(session().undo());
  EXPECT_EQ(session().document().text(), was) << "one undo takes the whole drag back";
}

TEST_F(EditorSceneTest, TheCustomListShowsThePlayersCoursesAndADamagedOneOnlyToMend) {
  std::filesystem::create_directories(folder / "courses");
  EditorSession& s = session();
  s.startBlank("Good One");
  ASSERT_TRUE(s.save());
  std::ofstream(folder / "courses" / "broken.xml") << "<course name=\"Broken\"><straight length=\"abc\"/>";
  open("MainMenu_Rk");
  auto& list = *named("LGENQ")->get<CustomCourseList>();
  list.OnCustom();
  frames(1);
  ASSERT_EQ(list.courses().size(), 2u);
  EXPECT_TRUE(named("CustomTrack")->activeSelf());
  EXPECT_FALSE(named("modeSelection")->activeSelf());
  std::map<std::string, bool> playable;
  for (int r = 0; r < 2; ++r) playable[list.rows[std::size_t(r)].name->text] = list.rows[std::size_t(r)].play->interactable;
  EXPECT_TRUE(playable.at("Good One"));
  ASSERT_EQ(playable.count("Broken") + playable.count("broken"), 1u);
  EXPECT_FALSE(playable.count("Broken") ? playable.at("Broken") : playable.at("broken"));
  EXPECT_FALSE(list.rows[2].root->activeSelf()) << "rows beyond the courses are hidden and take no taps";
  list.OnCustomBack();
  EXPECT_TRUE(named("modeSelection")->activeSelf());
}

}  // namespace

namespace {
// Starting another course never loses the one open: NEW asks first, and opening a course from the list
// keeps the unsaved changes as a course of their own; saving again writes the course's own file.
TEST_F(EditorSceneTest, UnsavedWorkIsNeverDroppedWithoutAsking) {
  open("Editor");
  frames(1);
  EditorSession& s = session();
  ASSERT_TRUE(s.edit([](CourseDocument& d) { return d.rename("Keep Me"); }));
  screen().OnNew();
  frames(1);
  EXPECT_EQ(s.document().name(), "Keep Me") << "the first NEW only warns";
  screen().OnNew();
  frames(1);
  EXPECT_EQ(s.document().name(), "My Course") << "the second NEW, right after the warning, starts anew";

  ASSERT_TRUE(s.edit([](CourseDocument& d) { return d.rename("First"); }));
  ASSERT_TRUE(s.save());
  const auto firstFile = *s.file();
  ASSERT_TRUE(s.edit([](CourseDocument& d) { return d.setPieceValue(0, "length", 300); }));
  ASSERT_TRUE(s.save());
  EXPECT_EQ(*s.file(), firstFile) << "a second save writes the same file";
  ASSERT_TRUE(s.edit([](CourseDocument& d) { return d.setPieceValue(0, "length", 400); }));
  ASSERT_TRUE(s.openFile(firstFile));
  std::size_t files = 0;
  bool keptEdit = false;
  for (const auto& e : std::filesystem::directory_iterator(folder / "courses")) {
    if (e.path().extension() != ".xml") continue;
    ++files;
    std::ifstream in(e.path());
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    keptEdit = keptEdit || text.find("length=\"400\"") != std::string::npos;
  }
  EXPECT_EQ(files, 2u);
  EXPECT_TRUE(keptEdit) << "the unsaved 400 m straight was kept as a course of its own";
  EXPECT_NE(s.message().find("kept"), std::string::npos) << s.message();
}
}  // namespace

namespace {
// The view: one finger turns the orbit, two fingers spreading apart zoom in, the wheel zooms out.
TEST_F(EditorSceneTest, DragsAndPinchesMoveTheOrbit) {
  open("Editor");
  frames(1);
  EditorCamera& cam = *named("ViewPad")->get<EditorCamera>();
  EditorViewState& v = session().view;
  auto at = [](int id, float x, float y) {
    eng::PointerEventData e;
    e.pointerId = id;
    e.position = {x, y};
    return e;
  };
  const float yaw = v.yaw, distance = v.distance;
  cam.onPointerDown(at(0, 600, 300));
  cam.onDrag(at(0, 700, 300));
  cam.onPointerUp(at(0, 700, 300));
  EXPECT_GT(v.yaw, yaw + 10) << "a drag to the right turns the orbit";
  EXPECT_FLOAT_EQ(v.distance, distance);
  cam.onPointerDown(at(1, 600, 300));
  cam.onPointerDown(at(2, 700, 300));
  cam.onDrag(at(2, 800, 300));
  cam.onPointerUp(at(1, 600, 300));
  cam.onPointerUp(at(2, 800, 300));
  EXPECT_LT(v.distance, distance * 0.8f) << "fingers spreading apart zoom in";
  const float pinched = v.distance;
  engine.input().addScroll(-2);
  frames(1);
  EXPECT_GT(v.distance, pinched) << "the wheel turned towards the player zooms out";
}

// Bad script lines fail with a message that says what was wrong, and change nothing.
TEST_F(EditorSceneTest, BadEditorCommandsSayWhatIsWrong) {
  session().startBlank("Script");
  const std::string before = session().document().text();
  const struct {
    const char* line;
    const char* says;
  } cases[] = {
      {"editor set 0 length abc", "takes a number"},
      {"editor insert 0 wormhole", "usage: editor insert"},
      {"editor insert 9 straight", "refused"},
      {"editor delete 1", "refused"},
      {"editor set 0 colour 3", "refused"},
      {"editor set course time midnight", "refused"},
      {"editor item 7 nitro 10", "refused"},
      {"editor select 99", "no piece"},
      {"expect editor pieces 5", "found 2"},
  };
  for (const auto& c : cases) {
    eng::ScriptRunner runner(engine);
    addEditorScriptCommands(runner);
    std::string error;
    ASSERT_TRUE(runner.loadText(c.line, error)) << c.line << ": " << error;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(runner.run(), 1) << c.line;
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.says), std::string::npos) << c.line << " said: " << said;
    EXPECT_EQ(session().document().text(), before) << c.line;
  }
}
}  // namespace

// Every palette caption, as the renderer lays it out, leaves room inside its button on screens of every
// common shape (long words such as STRAIGHT and HALFPIPE once touched the edges at 5:4).
TEST_F(EditorSceneTest, PaletteCaptionsKeepClearOfTheirButtonsEdges) {
  const struct {
    const char* name;
    int width, height;
  } shapes[] = {{"4:3", 1024, 768}, {"5:4", 1280, 1024}, {"16:9", 1280, 720}, {"20:9", 2400, 1080}};
  for (const auto& s : shapes) {
    SCOPED_TRACE(s.name);
    engine.app().setScreenSize(s.width, s.height);
    open("Editor");
    frames(2);
    int seen = 0;
    for (const auto& o : engine.currentScene()->objects()) {
      if (o->isDestroyed() || o->name().rfind("Palette[", 0) != 0) continue;
      ++seen;
      const eng::Object* label = o->findChild("Text");
      ASSERT_NE(label, nullptr) << o->name();
      const eng::Text* text = label->get<eng::Text>();
      const auto place = eng::placementOf(*o, eng::Vec2(float(s.width), float(s.height)));
      ASSERT_TRUE(text && place) << o->name();
      // Screen pixels per canvas unit, from the button's drawn width.
      const float buttonPixels = glm::length(eng::Vec2(place->toWorld * eng::Vec4(place->rect.width, 0, 0, 0)));
      const float ppu = buttonPixels / place->rect.width;
      eng::TextLayoutStyle style;
      style.pixelSize = int(std::lround(text->fontSize * ppu));
      const float captionPixels = eng::layoutText(*eng::Font::defaultFont(text->bold), text->text, style, {0, 0}).size.x;
      EXPECT_LE(captionPixels + 2 * 4 * ppu, buttonPixels) << text->text << " touches its button's edges";
    }
    EXPECT_GT(seen, 0);
  }
}
