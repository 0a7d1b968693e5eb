// What a course costs against its size: reading, laying out and building the geometry of generated
// courses of more and more pieces. The cost per piece should stay flat (linear growth) up to the cap.
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "level/CourseFile.h"
#include "level/CourseLimits.h"
#include "level/CoursePath.h"
#include "scenes/CourseBuilder.h"

namespace {
using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

std::string courseOf(int pieces, const char* piece) {
  std::string text = "<course name=\"Bench\" theme=\"ramps\">\n";
  for (int i = 0; i < pieces; ++i) text += piece;
  return text + "<finish/>\n</course>\n";
}

struct Cost {
  double parse = 0, lay = 0, geometry = 0;
};

Cost costOf(const std::string& text, float length) {
  Cost c;
  auto t = Clock::now();
  const CourseParseResult r = parseCourse(text, "bench.xml");
  c.parse = msSince(t);
  if (!r.course) {
    std::printf("  refused: %s\n", r.error.c_str());
    return c;
  }
  t = Clock::now();
  const CoursePose start = courseStartPose();
  CoursePose finish = start;
  finish.position.z += length + 200;
  const CoursePath path = layCourse(*r.course, start, finish);
  c.lay = msSince(t);
  eng::EngineSettings s;
  s.headless = true;
  eng::Engine engine(s);
  eng::Scene& scene = engine.loadEmptyScene("Bench");
  eng::Object* level = scene.createObject("Level");
  t = Clock::now();
  buildCourseGeometry(scene, *level, *r.course, path, {});
  c.geometry = msSince(t);
  return c;
}
}  // namespace

int main() {
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  std::printf("course build cost against piece count (cap %zu pieces, %.0f m)\n", kMaxCoursePieces, double(kMaxCourseLength));
  struct Kind {
    const char* name;
    const char* piece;
    float length;
  };
  const Kind kinds[] = {{"straights of 20 m", "<straight length=\"20\"/>\n", 20},
                        {"jumps", "<jump angle=\"12\" gap=\"16\" drop=\"2\" speed=\"80\"/>\n<straight length=\"20\"/>\n", 60}};
  for (const Kind& k : kinds) {
    std::printf("  %s\n", k.name);
    // n counts the finish too; a jump comes with a straight after it. 800 is past the cap: refused.
    for (int n : {25, 50, 100, 200, 400, 800}) {
      const int pieces = std::string(k.name) == "jumps" ? (n - 1) / 2 : n - 1;
      const Cost c = costOf(courseOf(pieces, k.piece), float(pieces) * k.length);
      const double total = c.parse + c.lay + c.geometry;
      std::printf("    %4d pieces: parse %7.2f ms, lay out %7.2f ms, geometry %8.2f ms; %.3f ms a piece\n", n, c.parse, c.lay,
                  c.geometry, total / n);
    }
  }
  return 0;
}
