// A player's course is laid where the gameplay scene plays it: in the place of the first level of its
// theme's mode, ending at that level's end point; a piece that cannot be laid is named by its line.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "gameplay/LevelPlacement.h"
#include "scenes/CustomCourseSlot.h"

namespace {

TEST(PlayerCourseLayout, EachThemeEndsAtItsSlotsEndPointOrSaysWhyNot) {
  struct Case {
    const char* text;
    GameplayMode mode;
    const char* error;
  };
  const Case cases[] = {
      {"<course name=\"a\"><straight length=\"100\"/><finish/></course>", GameplayMode::Ramps, ""},
      {"<course name=\"a\" theme=\"impossible\"><curve angle=\"90\" radius=\"60\"/><finish/></course>", GameplayMode::Impossible, ""},
      {"<course name=\"a\" theme=\"death\"><loop radius=\"10\"/><finish/></course>", GameplayMode::Death, ""},
      {"<course name=\"a\">\n<straight length=\"100\"/>\n<jump angle=\"30\" gap=\"2\" speed=\"250\"/>\n<finish/></course>", GameplayMode::Ramps,
       "line 3: jump: at 250 km/h the car is still rising"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CourseParseResult parsed = parseCourse(c.text, "t.xml");
    ASSERT_TRUE(parsed.course) << parsed.error;
    EXPECT_EQ(customSlotOf(parsed.course->theme).mode, c.mode);
    const CoursePath path = layPlayerCourse(*parsed.course);
    EXPECT_EQ(path.error.rfind(c.error, 0), 0u) << path.error;
    if (*c.error) continue;
    const LevelPlacement& row = levelPlacements(c.mode)[0];
    // The finish deck runs through the end point.
    float nearest = 1e9f;
    for (const PathSample& s : path.samples) nearest = std::min(nearest, glm::length(s.position - row.endpoint));
    EXPECT_LT(nearest, 3.0f);
  }
}

}  // namespace
