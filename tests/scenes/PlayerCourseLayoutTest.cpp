// A player's course is laid where the gameplay scene plays it: in the place of the first level of its
// theme's mode, ending at an end point of its own a short run after its last piece; a piece that cannot
// be laid is named by its line.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "editor/CourseDocument.h"
#include "gameplay/LevelPlacement.h"
#include "level/CourseRules.h"
#include "scenes/CourseBuilder.h"
#include "scenes/CustomCourseSlot.h"

namespace {

TEST(PlayerCourseLayout, TheFinishFollowsTheLastPieceOrTheLayoutSaysWhyNot) {
  struct Case {
    const char* text;
    GameplayMode mode;
    const char* error;
    /// Height of the end point over the start, and its heading.
    float rise, yaw;
  };
  const Case cases[] = {
      {"<course name=\"a\"><straight length=\"100\"/><finish/></course>", GameplayMode::Ramps, "", 0, 0},
      {"<course name=\"a\" theme=\"impossible\"><curve angle=\"90\" radius=\"60\"/><finish radius=\"40\"/></course>",
       GameplayMode::Impossible, "", 0, 90},
      {"<course name=\"a\" theme=\"death\"><loop radius=\"10\"/><finish/></course>", GameplayMode::Death, "", 0, 0},
      {"<course name=\"a\"><slope length=\"200\" rise=\"40\"/><curve angle=\"-45\" radius=\"100\" rise=\"-10\"/><finish/></course>",
       GameplayMode::Ramps, "", 30, -45},
      {"<course name=\"a\">\n<straight length=\"100\"/>\n<jump angle=\"30\" gap=\"2\" speed=\"250\"/>\n<finish/></course>", GameplayMode::Ramps,
       "line 3: jump: at 250 km/h the car is still rising", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CourseParseResult parsed = parseCourse(c.text, "t.xml");
    ASSERT_TRUE(parsed.course) << parsed.error;
    EXPECT_EQ(customSlotOf(parsed.course->theme).mode, c.mode);
    const CoursePath path = layPlayerCourse(*parsed.course);
    EXPECT_EQ(path.error.rfind(c.error, 0), 0u) << path.error;
    if (*c.error) continue;
    const LevelPlacement end = playerCoursePlacement(*parsed.course);
    // The slot's base and bound stay; the end point is the course's own.
    EXPECT_EQ(end.baseHeight, levelPlacements(c.mode)[0].baseHeight);
    EXPECT_NEAR(end.endpoint.y - courseStartPose().position.y, c.rise, 0.5f);
    EXPECT_NEAR(end.endpointYaw, c.yaw, 0.5f);
    // The finish deck runs through the end point, a short straight run after the last piece.
    float nearest = 1e9f;
    for (const PathSample& s : path.samples) nearest = std::min(nearest, glm::length(s.position - end.endpoint));
    EXPECT_LT(nearest, 3.0f);
    const float finishRoad = path.length - path.samples[path.pieceStart[parsed.course->pieces.size() - 1]].distance;
    EXPECT_NEAR(finishRoad, kPlayerFinishLead + kFinishDeckBefore + kFinishRunOut, 2.0f);
    EXPECT_EQ(path.finishGrade, 0.0f);
  }
}

// What the palette inserts is the table's own defaults: each kind of piece, so made, must lay.
TEST(PlayerCourseLayout, EveryPieceKindAtTheTablesDefaultsLaysInABlankCourse) {
  for (const PieceKind kind : allPieceKinds()) {
    if (kind == PieceKind::Finish) continue;
    SCOPED_TRACE(pieceKindName(kind));
    CourseDocument doc = CourseDocument::blank("defaults");
    ASSERT_TRUE(doc.insertPiece(doc.pieceCount() - 1, kind));
    const CoursePath path = layPlayerCourse(doc.course());
    EXPECT_EQ(path.error, "");
  }
}

}  // namespace
