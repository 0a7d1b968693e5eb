// The rules the editor bounds its controls by are the loader's: every bound of every attribute is
// accepted, a step past it refused, and each new element's fallback value is accepted.
#include <gtest/gtest.h>

#include <span>
#include <sstream>

#include "level/CourseFile.h"
#include "level/CourseRules.h"

namespace {

// One element with its required attributes at their fallbacks and attribute at value, in a course.
std::string elementWith(std::string_view element, std::span<const AttributeRule> rules, std::string_view attribute, float value) {
  std::ostringstream s;
  s << '<' << element;
  for (const AttributeRule& r : rules)
    if (r.required || r.name == attribute) s << ' ' << r.name << "=\"" << (r.name == attribute ? value : r.fallback) << '"';
  s << "/>";
  return s.str();
}

std::string pieceWith(PieceKind kind, std::string_view attribute, float value) {
  return "<course name=\"t\">" + elementWith(pieceKindName(kind), pieceAttributeRules(kind), attribute, value) +
         (kind == PieceKind::Finish ? "" : "<finish/>") + "</course>";
}

std::string itemWith(ItemKind kind, std::string_view attribute, float value) {
  return "<course name=\"t\"><straight length=\"100\">" + elementWith(itemKindName(kind), itemAttributeRules(kind), attribute, value) +
         "</straight><finish/></course>";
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
