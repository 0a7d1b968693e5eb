// The rules the editor bounds its controls by are the loader's: every bound of every attribute is
// accepted, a step past it refused, and each new element's fallback value is accepted.
#include <gtest/gtest.h>

#include <sstream>

#include "level/CourseFile.h"
#include "level/CourseRules.h"

namespace {

std::string pieceWith(PieceKind kind, std::string_view attribute, float value) {
  std::ostringstream s;
  s << "<course name=\"t\"><" << pieceKindName(kind);
  for (const AttributeRule& r : pieceAttributeRules(kind)) {
    const float v = r.name == attribute ? value : r.fallback;
    if (r.required || r.name == attribute) s << ' ' << r.name << "=\"" << v << '"';
  }
  s << "/>" << (kind == PieceKind::Finish ? "" : "<finish/>") << "</course>";
  return s.str();
}

std::string itemWith(ItemKind kind, std::string_view attribute, float value) {
  std::ostringstream s;
  s << "<course name=\"t\"><straight length=\"100\"><" << itemKindName(kind);
  for (const AttributeRule& r : itemAttributeRules(kind)) {
    const float v = r.name == attribute ? value : r.fallback;
    if (r.required || r.name == attribute) s << ' ' << r.name << "=\"" << v << '"';
  }
  s << "/></straight><finish/></course>";
  return s.str();
}

TEST(CourseRules, TheLoaderAcceptsEveryBoundAndRefusesPastIt) {
  for (PieceKind kind : allPieceKinds()) {
    for (const AttributeRule& r : pieceAttributeRules(kind)) {
      SCOPED_TRACE(std::string(pieceKindName(kind)) + "." + std::string(r.name));
      EXPECT_LE(r.min, r.fallback);
      EXPECT_GE(r.max, r.fallback);
      for (float v : {r.min, r.max, r.fallback}) {
        if (kind == PieceKind::Curve && r.name == "angle" && v == 0) continue;
        EXPECT_TRUE(parseCourse(pieceWith(kind, r.name, v), "t").course) << v;
      }
      EXPECT_FALSE(parseCourse(pieceWith(kind, r.name, r.min - 1), "t").course);
      EXPECT_FALSE(parseCourse(pieceWith(kind, r.name, r.max + 1), "t").course);
    }
  }
  for (ItemKind kind : allItemKinds()) {
    for (const AttributeRule& r : itemAttributeRules(kind)) {
      SCOPED_TRACE(std::string(itemKindName(kind)) + "." + std::string(r.name));
      for (float v : {r.min, r.max, r.fallback}) EXPECT_TRUE(parseCourse(itemWith(kind, r.name, v), "t").course) << v;
      EXPECT_FALSE(parseCourse(itemWith(kind, r.name, r.min - 1), "t").course);
      EXPECT_FALSE(parseCourse(itemWith(kind, r.name, r.max + 1), "t").course);
    }
  }
}

TEST(CourseRules, NamesAndWordsReadBack) {
  for (PieceKind kind : allPieceKinds()) EXPECT_EQ(pieceKindNamed(pieceKindName(kind)), kind);
  for (ItemKind kind : allItemKinds()) EXPECT_EQ(itemKindNamed(itemKindName(kind)), kind);
  EXPECT_FALSE(pieceKindNamed("flag"));
  EXPECT_FALSE(itemKindNamed("straight"));
  for (std::string_view attribute : {"motion", "time", "ground", "surface"}) {
    ASSERT_FALSE(wordsFor(attribute).empty()) << attribute;
    for (std::string_view w : wordsFor(attribute)) {
      std::string text = "<course name=\"t\"><straight length=\"9\">";
      if (attribute == "motion") text += "<obstacle at=\"1\" motion=\"" + std::string(w) + "\"/></straight>";
      else text = "<course name=\"t\" " + std::string(attribute) + "=\"" + std::string(w) + "\"><straight length=\"9\"></straight>";
      EXPECT_TRUE(parseCourse(text + "<finish/></course>", "t").course) << attribute << "=" << w;
    }
  }
  for (std::string_view w : wordsFor("theme"))
    EXPECT_TRUE(parseCourse("<course name=\"t\" theme=\"" + std::string(w) + "\"><finish/></course>", "t").course) << w;
  EXPECT_TRUE(wordsFor("length").empty());
}

}  // namespace
