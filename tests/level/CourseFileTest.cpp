// Course documents: what a good file gives, what each kind of bad file says (with its line), and that
// a laid-out course runs from its start deck to the end point along the end point's heading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "level/CourseFile.h"
#include "level/CourseLimits.h"
#include "level/CoursePath.h"

namespace {

const char* kGood = R"(<?xml version="1.0"?>
<course name="Test Run" theme="impossible" width="10">
  <straight length="100">
    <flag at="20" offset="-2"/>
    <obstacle at="60" motion="slide" amplitude="3" period="4"/>
    <deathobstacle at="80" motion="crush" amplitude="5" period="3" phase="0.25"/>
  </straight>
  <curve angle="-90" radius="60" bank="8"/>
  <jump angle="15" gap="20" drop="6" speed="90">
    <ring at="10" width="14" height="1.5" period="5"/>
  </jump>
  <beam length="50" width="4" lane="0.5"/>
  <finish radius="80"/>
</course>
)";

// A parse gives either a course or an error text. Stopping at the first assertion prints that
// error and avoids reading an empty result.
TEST(CourseFile, GoodFileGivesItsPiecesAndItems) {
  const CourseParseResult r = parseCourse(kGood, "good.xml");
  ASSERT_TRUE(r.course) << r.error;
  const CourseDef& c = *r.course;
  EXPECT_EQ(c.name, "Test Run");
  EXPECT_EQ(c.theme, CourseTheme::Impossible);
  EXPECT_FLOAT_EQ(c.width, 10);
  // Straight, curve, jump, beam and finish make five. Flags, obstacles and rings are stored in the
  // piece that encloses them and do not count as pieces.
  ASSERT_EQ(c.pieces.size(), 5u);
  EXPECT_EQ(c.pieces[0].kind, PieceKind::Straight);
  // Pieces and items remember their source line, so that a fault found later, when the course is
  // laid out, can still name it.
  EXPECT_EQ(c.pieces[0].line, 3);
  ASSERT_EQ(c.pieces[0].items.size(), 3u);
  EXPECT_EQ(c.pieces[0].items[0].kind, ItemKind::Flag);
  EXPECT_FLOAT_EQ(c.pieces[0].items[0].offset, -2);
  EXPECT_EQ(c.pieces[0].items[1].motion, Motion::Slide);
  EXPECT_EQ(c.pieces[0].items[1].line, 5);
  EXPECT_EQ(c.pieces[0].items[2].motion, Motion::Crush);
  // The phase is a share of the cycle from 0 to 1 and not a time: 0.25 of a 3 s period is 0.75 s.
  EXPECT_FLOAT_EQ(c.pieces[0].items[2].phase, 0.25f);
  ASSERT_EQ(c.pieces[2].items.size(), 1u);
  EXPECT_EQ(c.pieces[2].items[0].kind, ItemKind::Ring);
  EXPECT_FLOAT_EQ(c.pieces[2].items[0].height, 1.5f);
  EXPECT_FLOAT_EQ(c.pieces[1].angle, -90);
  EXPECT_FLOAT_EQ(c.pieces[2].speed, 90);
  EXPECT_FLOAT_EQ(c.pieces[3].lane, 0.5f);
  EXPECT_EQ(c.pieces[4].kind, PieceKind::Finish);
}

TEST(CourseFile, BadFilesNameTheFileLineAndFault) {
  struct Case {
    const char* what;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"unknown piece", "<course name='a'>\n<straight length='10'/>\n<stright length='5'/>\n<finish/></course>",
       "bad.xml:3: unknown piece <stright>"},
      {"bad number", "<course name='a'>\n\n<straight length='1O'/><finish/></course>", "bad.xml:3: bad number '1O' for length"},
      {"number with trailing junk", "<course name='a'><straight length='10m'/><finish/></course>", "bad.xml:1: bad number '10m' for length"},
      {"missing attribute", "<course name='a'>\n<curve radius='40'/>\n<finish/></course>", "bad.xml:2: <curve> needs attribute 'angle'"},
      {"unknown attribute", "<course name='a'>\n<straight length='10' lenght='3'/><finish/></course>",
       "bad.xml:2: <straight> has no attribute 'lenght'"},
      {"out of range", "<course name='a'>\n<jump angle='80' gap='10' speed='90'/><finish/></course>", "bad.xml:2: angle 80 is outside 0 to 35"},
      {"infinite", "<course name='a'><straight length='inf'/><finish/></course>", "bad.xml:1: bad number 'inf' for length"},
      {"unknown item", "<course name='a'>\n<straight length='10'>\n  <ufo at='3'/>\n</straight><finish/></course>",
       "bad.xml:3: unknown item <ufo>"},
      {"item without at", "<course name='a'><straight length='10'>\n<flag offset='2'/></straight><finish/></course>",
       "bad.xml:2: <flag> needs attribute 'at'"},
      {"unknown motion", "<course name='a'><straight length='10'>\n<obstacle at='2' motion='hop'/></straight><finish/></course>",
       "bad.xml:2: unknown motion 'hop' (still, slide, swing, spin, lift, crush)"},
      {"phase past a whole cycle", "<course name='a'><straight length='10'>\n<obstacle at='2' motion='slide' phase='1.5'/></straight><finish/></course>",
       "bad.xml:2: phase 1.5 is outside 0 to 1"},
      {"motion on a flag", "<course name='a'><straight length='10'>\n<flag at='2' motion='slide'/></straight><finish/></course>",
       "bad.xml:2: <flag> has no attribute 'motion'"},
      {"no finish", "<course name='a'>\n<straight length='10'/>\n</course>\n", "bad.xml:4: the course must end with <finish/>"},
      {"piece after finish", "<course name='a'><finish/>\n<straight length='10'/></course>", "bad.xml:2: nothing may follow <finish>"},
      {"no name", "<course width='10'><finish/></course>", "bad.xml:1: <course> needs attribute 'name'"},
      {"unknown theme", "<course name='a' theme='space'><finish/></course>", "bad.xml:1: unknown theme 'space' (ramps, impossible, death)"},
      {"not a course", "<track name='a'/>", "bad.xml:1: the document is not a <course>"},
      {"broken XML", "<course name='a'>\n<straight length='10'>\n</course>", "bad.xml:3: not well-formed XML"},
      {"empty file", "", "bad.xml:1: not well-formed XML"},
      {"zero curve", "<course name='a'>\n<curve angle='0' radius='50'/><finish/></course>", "bad.xml:2: <curve> needs a non-zero angle"},
      {"unknown time", "<course name='a' time='midnight'><finish/></course>", "bad.xml:1: unknown time 'midnight' (dawn, noon, sunset, night)"},
      {"unknown ground", "<course name='a' ground='moon'><finish/></course>",
       "bad.xml:1: unknown ground 'moon' (grass, desert, snow, city, sea, canyon)"},
      {"unknown surface", "<course name='a'>\n<straight length='10' surface='gravel'/><finish/></course>",
       "bad.xml:2: unknown surface 'gravel' (asphalt, stripes, metal, warning)"},
      {"prop without at", "<course name='a'><straight length='10'>\n<trees offset='20'/></straight><finish/></course>",
       "bad.xml:2: <trees> needs attribute 'at'"},
  };
  for (const Case& c : cases) {
    const CourseParseResult r = parseCourse(c.text, "bad.xml");
    EXPECT_FALSE(r.course) << c.what;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The message may go on after the expected part, for example with the XML reader's own detail.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.what << ": got \"" << r.error << "\"";
  }
}

// A file's look overrides its theme's, field by field; a file that says nothing keeps the theme's look.
TEST(CourseFile, LookComesFromTheFileOrElseTheTheme) {
  // The course sets its time and surface but no ground, and its first straight sets its own
  // surface, so one text reaches all three sources: the piece, the course and the theme.
  const CourseParseResult r = parseCourse(R"(<course name="Look" theme="death" time="night" surface="stripes">
  <straight length="100" surface="metal">
    <trees at="10" offset="-30" length="80"/>
    <boards at="90"/>
  </straight>
  <straight length="50"/>
  <finish/>
</course>)", "look.xml");
  ASSERT_TRUE(r.course) << r.error;
  const CourseDef& c = *r.course;
  EXPECT_EQ(timeOf(c), TimeOfDay::Night);
  EXPECT_EQ(groundOf(c), GroundKind::Canyon) << "unset: the Death theme's ground";
  // The order is piece, then course, then theme. The second straight names no surface, so it takes
  // the course's stripes.
  EXPECT_EQ(surfaceOf(c, c.pieces[0]), RoadSurface::Metal) << "the piece's own finish wins";
  EXPECT_EQ(surfaceOf(c, c.pieces[1]), RoadSurface::Stripes) << "then the course's";
  ASSERT_EQ(c.pieces[0].items.size(), 2u);
  EXPECT_EQ(c.pieces[0].items[0].kind, ItemKind::Trees);
  EXPECT_FLOAT_EQ(c.pieces[0].items[0].offset, -30);
  EXPECT_EQ(c.pieces[0].items[1].kind, ItemKind::Boards);

  // The shared good course sets no look at all, so these three values come from its Impossible
  // theme.
  const CourseParseResult old = parseCourse(kGood, "good.xml");
  ASSERT_TRUE(old.course);
  EXPECT_EQ(timeOf(*old.course), TimeOfDay::Noon);
  EXPECT_EQ(groundOf(*old.course), GroundKind::Sea);
  EXPECT_EQ(surfaceOf(*old.course, old.course->pieces[0]), RoadSurface::Metal);
}

// No line can be given for a file that was never read, so the path is what the message must carry.
TEST(CourseFile, MissingFileIsAnErrorNamingIt) {
  const CourseParseResult r = loadCourseFile("/nonexistent/ramps_00.xml");
  EXPECT_FALSE(r.course);
  EXPECT_NE(r.error.find("/nonexistent/ramps_00.xml"), std::string::npos);
}

TEST(CourseFile, CoursesPastTheSizeCapsAreRefusedWithTheReason) {
  // The finish adds one piece to the number of straights asked for.
  auto course = [](std::size_t straights, const char* straight) {
    std::string text = "<course name=\"Big\" theme=\"ramps\">";
    for (std::size_t i = 0; i < straights; ++i) text += straight;
    return text + "<finish/></course>";
  };
  struct Case {
    std::string text;
    const char* refusal;  // empty: accepted
  };
  // The first two rows sit on either side of the piece cap: 399 straights and the finish make 400
  // and pass, one more makes 401. At 20 m each the accepted course is about 8 km long, so the
  // length cap does not interfere. The fourth row has few pieces but 100 × 500 = 50000 m, and the
  // last has 21 flags on each of 100 straights, 2100 items.
  const Case cases[] = {
      {course(kMaxCoursePieces - 1, "<straight length=\"20\"/>"), ""},
      {course(kMaxCoursePieces, "<straight length=\"20\"/>"), "at most 400 are laid out"},
      {course(5000, "<straight length=\"20\"/>"), "5001 pieces"},
      {course(100, "<straight length=\"500\"/>"), "m long; at most 40000 m"},
      {course(100, "<straight length=\"20\"><flag at=\"1\"/><flag at=\"2\"/><flag at=\"3\"/>"
                   "<flag at=\"4\"/><flag at=\"5\"/><flag at=\"6\"/><flag at=\"7\"/><flag at=\"8\"/>"
                   "<flag at=\"9\"/><flag at=\"10\"/><flag at=\"11\"/><flag at=\"12\"/><flag at=\"13\"/>"
                   "<flag at=\"14\"/><flag at=\"15\"/><flag at=\"16\"/><flag at=\"17\"/><flag at=\"18\"/>"
                   "<flag at=\"19\"/><flag at=\"19.5\"/><flag at=\"19.8\"/></straight>"),
       "2100 items"},
  };
  for (const Case& c : cases) {
    const CourseParseResult r = parseCourse(c.text, "big.xml");
    // The accepted row doubles as a check that the caps are not one too strict.
    if (*c.refusal == '\0') {
      EXPECT_TRUE(r.course) << r.error;
    } else {
      EXPECT_FALSE(r.course);
      EXPECT_NE(r.error.find("big.xml:"), std::string::npos) << r.error;
      EXPECT_NE(r.error.find(c.refusal), std::string::npos) << r.error;
    }
  }
}

// Yaw in degrees from a direction: 0 is along +z and 90 along +x, which is why x comes first. The
// height part of the direction is ignored, so a slope does not change the heading.
float headingOf(const eng::Vec3& f) { return std::atan2(f.x, f.z) * 57.29578f; }

// Headings that differ by whole turns must count as equal: the end point may say 270 while atan2
// gives -90 for the same direction. The remainder lies between -360 and 360, so one correction
// brings it within half a turn. For 179 and -179 it is 358, which becomes -2 and returns 2.
float angleBetween(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return std::abs(d);
}

// The road under a point: the sample nearest to it.
const PathSample& nearest(const CoursePath& p, const eng::Vec3& at) { return p.samples[nearestSample(p, at, 0)]; }

TEST(CoursePath, EndsOnTheEndPointAlongItsHeadingWhereverThePiecesLeaveOff) {
  // The result is used without a check because the first test already proves that this text
  // parses.
  const CourseDef course = *parseCourse(kGood, "good.xml").course;
  const CoursePose start{{0, 39.8f, 50}, 0};
  struct Case {
    eng::Vec3 end;
    float yaw;
  };
  // Ahead, behind, to the side, lower and higher, every heading.
  for (const Case& c : {Case{{1067, 18.6f, 48}, 179.1014f}, Case{{-414.8f, -70, -6}, -1.415222f}, Case{{2293, -15, -612}, 270},
                        Case{{1077, 64, 418}, 90}, Case{{375.2f, -342, -1729.3f}, -98.39221f}}) {
    // The course's own pieces are the same for each end point, so whatever distance, turn and
    // height is left over has to be made up by the road laid to the finish.
    const CoursePath path = layCourse(course, start, {c.end, c.yaw});
    ASSERT_TRUE(path.error.empty()) << path.error;
    const PathSample& atEnd = nearest(path, c.end);
    // Samples are spaced out along the road, so the nearest one may lie a few metres before or
    // after the end point. Height is held to a centimetre because the deck is level there.
    EXPECT_LT(glm::length(atEnd.position - c.end), 6.0f) << "the finish deck passes over the end point";
    EXPECT_NEAR(atEnd.position.y, c.end.y, 0.01f) << "the deck is level with the end point";
    EXPECT_LT(angleBetween(headingOf(atEnd.forward), c.yaw), 0.5f) << "arrives along the end point's heading";
    EXPECT_EQ(atEnd.surface, Surface::Finish);
    // The course is 10 m wide, so this width has to come from the finish deck itself.
    EXPECT_GE(atEnd.width, 16.0f) << "wider than the finish trigger";
    // The line is continuous: no step between samples longer than a few metres, except across the gap.
    for (std::size_t i = 1; i < path.samples.size(); ++i) {
      const float step = glm::length(path.samples[i].position - path.samples[i - 1].position);
      EXPECT_LT(step, 9.0f) << "sample " << i;
      // The distance is a running sum of the straight lines between neighbouring samples, so each
      // increase must equal the step just measured.
      EXPECT_NEAR(path.samples[i].distance - path.samples[i - 1].distance, step, 1e-2f);
    }
  }
}

TEST(CoursePath, JumpLandingSitsUnderTheFlightAtTheLeastSpeed) {
  const char* text = "<course name='j'><straight length='50'/><jump angle='15' gap='25' drop='8' speed='100'/><finish/></course>";
  const CourseDef course = *parseCourse(text, "j.xml").course;
  // The start looks along +z and the end point lies straight ahead, 8 m down. That equals the
  // jump's drop, so the finish road has no turn to make and no height to win back.
  const CoursePath path = layCourse(course, {{0, 0, 0}, 0}, {{0, -8, 2000}, 0});
  ASSERT_TRUE(path.error.empty()) << path.error;
  // The lip: the last kicker sample; the landing: the first landing sample.
  const PathSample* lip = nullptr;
  const PathSample* landing = nullptr;
  for (const PathSample& s : path.samples) {
    // Overwriting on every kicker sample leaves the last one, while the landing below is kept from
    // its first match. Together they are the two edges of the gap.
    if (s.surface == Surface::Kicker) lip = &s;
    if (s.surface == Surface::Landing && !landing) landing = &s;
  }
  ASSERT_TRUE(lip && landing);
  // The whole course runs along +z, so the difference in z is the horizontal gap.
  const float gap = landing->position.z - lip->position.z;
  // The landing's first sample need not fall exactly on the ramp's edge, hence the wide tolerance.
  // The flight below therefore uses the measured gap and not the 25 from the text.
  EXPECT_NEAR(gap, 25, 4.5f);
  // Flight of a car leaving the lip at 100 km/h: it must be above the ramp's top edge there.
  const float v = 100 / 3.6f, th = 15 * 3.14159265f / 180;
  // Height of a thrown body after a horizontal distance x: x·tan θ - g·x² / (2·v²·cos² θ). With x
  // = 25 m, v = 27.8 m/s and 15 degrees, the climb is 6.70 m and the fall 4.26 m, so the car is
  // about 2.4 m above the lip.
  const float flightY = lip->position.y + gap * std::tan(th) - 9.81f * gap * gap / (2 * v * v * std::cos(th) * std::cos(th));
  EXPECT_GT(flightY, landing->position.y);
  // The two bounds work as a pair: a ramp above the flight would be hit head-on, and one far below
  // it would mean a hard drop.
  EXPECT_LT(flightY - landing->position.y, 1.0f) << "the ramp top is just under the flight";
  EXPECT_LT(landing->forward.y, -0.05f) << "the landing ramp falls";
  // Piece 2 is the finish, after the straight and the jump, so its first sample lies at the foot
  // of the landing ramp. Starting from height 0 it must be at -8.
  EXPECT_NEAR(path.samples[path.pieceStart[2]].position.y, -8, 0.01f) << "the landing deck is the drop below";
}

TEST(CoursePath, JumpThatCannotBeMadeIsAnError) {
  // The values pass the parser, as 30 degrees is inside the 0 to 35 range; the fault shows only
  // when the flight is worked out. At 120 km/h the car climbs for about 1.7 s and covers some 49 m
  // in that time, so at 5 m it is still going up and no falling ramp can meet it.
  const char* text = "<course name='j'>\n<jump angle='30' gap='5' speed='120'/><finish/></course>";
  const CourseDef course = *parseCourse(text, "j.xml").course;
  const CoursePath path = layCourse(course, {{0, 0, 0}, 0}, {{0, 0, 2000}, 0});
  // The layout knows the piece's line but not the file's name, so the message begins with the
  // line.
  EXPECT_EQ(path.error.rfind("line 2: jump: at 120 km/h the car is still rising", 0), 0u) << path.error;
}

// Every shipped course reads and lays out, and asks the finish road for no wall.
TEST(CourseFiles, EveryShippedCourseLaysOut) {
  // The courses are read from the source tree, whose place only the environment tells. Without it
  // the test is skipped and does not fail.
  const char* src = std::getenv("SD_SOURCE_DIR");
  if (!src) GTEST_SKIP() << "SD_SOURCE_DIR not set";
  const std::filesystem::path folder = std::filesystem::path(src) / "data" / "courses";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".xml") continue;
    ++count;
    const CourseParseResult r = loadCourseFile(entry.path().string());
    // A file that cannot be read ends the test here because there is nothing to lay out. Layout
    // errors below are only recorded, so one run lists every course that has one.
    ASSERT_TRUE(r.course) << r.error;
    // All courses are laid between the same two made-up poses, not those of their own levels.
    const CoursePath path = layCourse(*r.course, {{0, 39.8f, 50}, 0}, {{500, 20, 500}, 90});
    EXPECT_TRUE(path.error.empty()) << entry.path() << ": " << path.error;
  }
  // An empty folder would pass the loop without a single check, so the count guards against that.
  // It has to change whenever a course is added or removed.
  EXPECT_EQ(count, 35);
}

}  // namespace
