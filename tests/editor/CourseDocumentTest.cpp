// The editable course: random edits keep it a course the loader accepts, undoing them all gives the
// saved file back byte for byte and redoing them the edited one; shipped files survive a round trip,
// comments survive edits, and a damaged file keeps what could be read.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <vector>

#include "editor/CourseDocument.h"
#include "editor/EditHistory.h"

namespace {

std::filesystem::path sourceDir() {
  const char* dir = std::getenv("SD_SOURCE_DIR");
  return dir ? dir : ".";
}

bool sameCourse(const CourseDef& a, const CourseDef& b) {
  auto sameItem = [](const CourseItem& x, const CourseItem& y) {
    return x.kind == y.kind && x.at == y.at && x.offset == y.offset && x.width == y.width && x.length == y.length &&
           x.motion == y.motion && x.amplitude == y.amplitude && x.period == y.period && x.phase == y.phase && x.height == y.height;
  };
  auto samePiece = [&](const CoursePiece& p, const CoursePiece& q) {
    return p.kind == q.kind && p.length == q.length && p.angle == q.angle && p.radius == q.radius && p.bank == q.bank &&
           p.rise == q.rise && p.gap == q.gap && p.drop == q.drop && p.width == q.width && p.speed == q.speed && p.lane == q.lane &&
           p.spin == q.spin && p.surface == q.surface &&
           std::equal(p.items.begin(), p.items.end(), q.items.begin(), q.items.end(), sameItem);
  };
  return a.name == b.name && a.theme == b.theme && a.width == b.width && a.look.time == b.look.time &&
         a.look.ground == b.look.ground && a.look.surface == b.look.surface &&
         std::equal(a.pieces.begin(), a.pieces.end(), b.pieces.begin(), b.pieces.end(), samePiece);
}

const char* kCommented = R"(<?xml version="1.0"?>
<!-- made by hand -->
<course name="Hand Made" theme="death" width="12">
  <!-- warm up -->
  <straight length="120">
    <flag at="20"/>
  </straight>
  <jump angle="12" gap="16" drop="4" speed="80"/>
  <curve angle="90" radius="80"/>
  <finish/>
</course>
)";

// One random edit of any kind, with indexes and values that are often out of range.
bool randomEdit(CourseDocument& d, std::mt19937& rng) {
  auto pick = [&](std::size_t n) { return std::size_t(std::uniform_int_distribution<std::size_t>(0, n + 1)(rng)); };
  auto value = [&] { return std::uniform_real_distribution<float>(-500, 3500)(rng); };
  const std::size_t n = d.pieceCount();
  const auto pieceKinds = allPieceKinds();
  const auto itemKinds = allItemKinds();
  const std::size_t p = pick(n);
  switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
    case 0: return d.insertPiece(pick(n), pieceKinds[pick(pieceKinds.size() - 2) % pieceKinds.size()]);
    case 1: return d.insertItem(p, itemKinds[pick(itemKinds.size()) % itemKinds.size()], value());
    case 2: return d.removePiece(p);
    case 3: return p < n && !d.course().pieces[p].items.empty() && d.removeItem(p, pick(d.course().pieces[p].items.size()));
    case 4: return d.movePiece(p, pick(n));
    case 5: return d.duplicatePiece(p);
    case 6: {
      if (p >= n) return d.setPieceValue(p, "length", value());
      const auto rules = pieceAttributeRules(d.course().pieces[p].kind);
      return d.setPieceValue(p, rules[pick(rules.size()) % rules.size()].name, value());
    }
    case 7: {
      if (p >= n || d.course().pieces[p].items.empty()) return d.setItemValue(p, 0, "at", value());
      const auto rules = itemAttributeRules(ItemKind::Flag);
      return d.setItemValue(p, pick(d.course().pieces[p].items.size()), rules[pick(rules.size()) % rules.size()].name, value() / 50);
    }
    case 8: {
      static const char* attrs[] = {"theme", "time", "ground", "surface", "motion"};
      const std::string_view a = attrs[pick(4) % 5];
      if (pick(3) == 0) return d.clearWord(p < n ? std::optional<std::size_t>(p) : std::nullopt, std::nullopt, a);
      const auto words = wordsFor(a);
      const std::string_view w = words[pick(words.size()) % words.size()];
      if (a == "motion") return p < n && !d.course().pieces[p].items.empty() && d.setWord(p, 0, a, w);
      return a == "surface" && p < n ? d.setWord(p, std::nullopt, a, w) : d.setWord(std::nullopt, std::nullopt, a, w);
    }
    default: return d.setCourseValue("width", value() / 50);
  }
}

TEST(CourseDocument, RandomEditsStayLoadableAndUndoRedoGiveTheTextsBack) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    CourseOpenResult opened = CourseDocument::fromText(kCommented, "hand.xml");
    ASSERT_EQ(opened.error, "");
    CourseDocument d = opened.document;
    const std::string saved = d.text();
    EditHistory history;
    int applied = 0;
    for (int tries = 0; applied < 100 && tries < 5000; ++tries) {
      const CourseDocument before = d;
      if (history.apply(d, [&](CourseDocument& doc) { return randomEdit(doc, rng); })) {
        ++applied;
        const CourseParseResult again = parseCourse(d.text(), "edited.xml");
        ASSERT_TRUE(again.course) << again.error << "\n" << d.text();
        ASSERT_TRUE(sameCourse(*again.course, d.course()));
      } else {
        ASSERT_EQ(d.text(), before.text()) << "a refused edit changed the document";
      }
    }
    ASSERT_EQ(applied, 100);
    EXPECT_NE(d.text().find("<!-- warm up -->"), std::string::npos);
    const std::string edited = d.text();
    EXPECT_EQ(history.undoSteps(), 100u);
    while (history.undo(d)) {}
    EXPECT_EQ(d.text(), saved);
    while (history.redo(d)) {}
    EXPECT_EQ(d.text(), edited);
  }
}

TEST(EditHistory, KeepsItsDepthAndANewEditDropsTheRedoSteps) {
  CourseDocument d = CourseDocument::blank("Steps");
  EditHistory history(3);
  std::vector<std::string> texts{d.text()};
  for (float length : {10.0f, 20.0f, 30.0f, 40.0f, 50.0f}) {
    ASSERT_TRUE(history.apply(d, [&](CourseDocument& doc) { return doc.setPieceValue(0, "length", length); }));
    texts.push_back(d.text());
  }
  EXPECT_FALSE(history.apply(d, [](CourseDocument& doc) { return doc.removePiece(1); })) << "a refused edit is no step";
  int undone = 0;
  while (history.undo(d)) ++undone;
  EXPECT_EQ(undone, 3);
  EXPECT_EQ(d.text(), texts[2]);
  ASSERT_TRUE(history.redo(d));
  ASSERT_TRUE(history.apply(d, [](CourseDocument& doc) { return doc.setPieceValue(0, "length", 99); }));
  EXPECT_FALSE(history.canRedo());
  ASSERT_TRUE(history.undo(d));
  EXPECT_EQ(d.text(), texts[3]);
}

TEST(CourseDocument, ShippedCoursesSaveAsTheyWereRead) {
  int seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(sourceDir() / "data" / "courses")) {
    if (entry.path().extension() != ".xml") continue;
    ++seen;
    SCOPED_TRACE(entry.path().string());
    const CourseOpenResult opened = CourseDocument::open(entry.path());
    ASSERT_EQ(opened.error, "");
    const CourseParseResult again = parseCourse(opened.document.text(), "saved.xml");
    ASSERT_TRUE(again.course) << again.error;
    EXPECT_TRUE(sameCourse(*again.course, *loadCourseFile(entry.path().string()).course));
  }
  EXPECT_GT(seen, 0);
}

TEST(CourseDocument, EditsKeepCommentsAndLayout) {
  CourseDocument d = CourseDocument::fromText(kCommented, "hand.xml").document;
  ASSERT_TRUE(d.setPieceValue(0, "length", 150));
  ASSERT_TRUE(d.insertPiece(1, PieceKind::Loop));
  ASSERT_TRUE(d.insertItem(2, ItemKind::Nitro, 5));
  const std::string t = d.text();
  EXPECT_NE(t.find("<!-- made by hand -->"), std::string::npos);
  EXPECT_NE(t.find("  <!-- warm up -->\n  <straight length=\"150\">"), std::string::npos) << t;
  EXPECT_NE(t.find("\n  <loop radius=\"12\"/>\n  <jump"), std::string::npos) << t;
  EXPECT_NE(t.find("<jump angle=\"12\" gap=\"16\" drop=\"4\" speed=\"80\">\n    <nitro at=\"5\"/>\n  </jump>"), std::string::npos) << t;
  ASSERT_TRUE(d.removeItem(2, 0));
  EXPECT_NE(d.text().find("\n  <jump angle=\"12\" gap=\"16\" drop=\"4\" speed=\"80\"/>\n"), std::string::npos) << d.text();
}

TEST(CourseDocument, ValuesAreBoundedAndBadEditsRefused) {
  CourseDocument d = CourseDocument::blank("Plain");
  ASSERT_TRUE(parseCourse(d.text(), "blank.xml").course);
  ASSERT_EQ(d.pieceCount(), 2u);
  EXPECT_TRUE(d.setPieceValue(0, "length", 99999));
  EXPECT_FLOAT_EQ(d.course().pieces[0].length, 3000);
  EXPECT_TRUE(d.setPieceValue(0, "length", 12.4f));
  EXPECT_FLOAT_EQ(d.course().pieces[0].length, 12);
  ASSERT_TRUE(d.insertPiece(1, PieceKind::Curve));
  EXPECT_FALSE(d.setPieceValue(1, "angle", 0.2f)) << "a curve of no angle is refused by the loader";
  EXPECT_FLOAT_EQ(d.course().pieces[1].angle, 90);
  const std::string before = d.text();
  EXPECT_FALSE(d.setPieceValue(0, "angle", 10)) << "a straight has no angle";
  EXPECT_FALSE(d.setPieceValue(0, "length", std::nanf("")));
  EXPECT_FALSE(d.setPieceValue(7, "length", 10));
  EXPECT_FALSE(d.insertPiece(3, PieceKind::Straight)) << "nothing follows the finish";
  EXPECT_FALSE(d.insertPiece(0, PieceKind::Finish));
  EXPECT_FALSE(d.removePiece(2)) << "the finish stays";
  EXPECT_FALSE(d.movePiece(0, 2));
  EXPECT_FALSE(d.setWord(std::nullopt, std::nullopt, "theme", "moon"));
  EXPECT_FALSE(d.setWord(0, std::nullopt, "time", "night")) << "only the course has a time of day";
  EXPECT_FALSE(d.rename(""));
  EXPECT_EQ(d.text(), before);
  EXPECT_TRUE(d.setWord(std::nullopt, std::nullopt, "time", "night"));
  EXPECT_EQ(d.course().look.time, TimeOfDay::Night);
  EXPECT_TRUE(d.clearWord(std::nullopt, std::nullopt, "time"));
  EXPECT_EQ(d.course().look.time, std::nullopt);
  EXPECT_FALSE(d.clearWord(std::nullopt, std::nullopt, "time")) << "nothing left to clear";
}

TEST(CourseDocument, TheFirstChangedPieceIsReported) {
  CourseDocument d = CourseDocument::fromText(kCommented, "hand.xml").document;
  EXPECT_EQ(d.takeFirstChangedPiece(), 0u);
  EXPECT_EQ(d.takeFirstChangedPiece(), std::nullopt);
  EditHistory history;
  history.record(d);
  ASSERT_TRUE(d.setPieceValue(2, "radius", 100));
  history.record(d);
  ASSERT_TRUE(d.insertItem(1, ItemKind::Flag, 3));
  EXPECT_EQ(d.takeFirstChangedPiece(), 1u);
  ASSERT_TRUE(history.undo(d));
  EXPECT_EQ(d.takeFirstChangedPiece(), 1u);
  ASSERT_TRUE(history.undo(d));
  EXPECT_EQ(d.takeFirstChangedPiece(), 2u);
  ASSERT_TRUE(d.movePiece(2, 0));
  EXPECT_EQ(d.takeFirstChangedPiece(), 0u);
}

TEST(CourseDocument, ADamagedFileSaysWhereAndKeepsThePiecesBefore) {
  struct Case {
    const char* what;
    const char* text;
    const char* error;
    std::size_t pieces;  // read, the finish added included
  };
  const Case cases[] = {
      {"broken XML", "<course name=\"a\">\n<straight length=\"10\"/>\n<jump angle=\"3\"\n<finish/></course>", "bad.xml:4: not well-formed", 2},
      {"unknown piece", "<course name=\"a\">\n<straight length=\"10\"/>\n<slope length=\"50\" rise=\"4\"/>\n<ramp/>\n<finish/></course>",
       "bad.xml:4: unknown piece <ramp>", 3},
      {"out of range", "<course name=\"a\">\n<straight length=\"10\"/>\n<loop radius=\"99\"/>\n<finish/></course>",
       "bad.xml:3: radius 99 is outside 6 to 40", 2},
      {"no finish", "<course name=\"a\">\n<straight length=\"10\"/>\n</course>", "bad.xml:3: the course must end", 2},
      {"bad theme, no name", "<course theme=\"moon\">\n<straight length=\"10\"/>\n<finish/></course>", "bad.xml:1: unknown theme", 2},
      {"not a course", "<track/>", "bad.xml:1: the document is not a <course>", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CourseOpenResult r = CourseDocument::fromText(c.text, "bad.xml");
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    EXPECT_EQ(r.document.pieceCount(), c.pieces);
    EXPECT_TRUE(parseCourse(r.document.text(), "again.xml").course) << r.document.text();
    if (c.pieces > 2) {
      EXPECT_EQ(r.document.course().pieces[1].kind, PieceKind::Slope);
    }
  }
  // A declaration the loader passes over but the tree cannot hold costs nothing else.
  const CourseOpenResult odd =
      CourseDocument::fromText("<?xml vers\x01ion=\"1.0\"?>\n<course name=\"a\">\n<straight length=\"10\"/>\n<finish/></course>", "odd.xml");
  EXPECT_EQ(odd.error, "");
  EXPECT_EQ(odd.document.pieceCount(), 2u);
  EXPECT_TRUE(parseCourse(odd.document.text(), "again.xml").course) << odd.document.text();
  const CourseOpenResult missing = CourseDocument::open("/nonexistent/gone.xml");
  EXPECT_EQ(missing.error.rfind("/nonexistent/gone.xml:0: ", 0), 0u) << missing.error;
  EXPECT_EQ(missing.document.name(), "gone");
}

}  // namespace
