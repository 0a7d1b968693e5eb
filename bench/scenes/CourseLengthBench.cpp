// What a course's length costs while it is driven: courses of about 3, 9 and 37 km, laid as one big
// loop of straights with moving and still obstacles, rings, spinners, flags and a spinning tube now and
// then, stand in for Ramps 13 in the real "GamePlay" scene, and the autopilot drives each one headless.
// Each length runs in a process of its own (the bench starts itself again) so that its memory is its
// own. Printed: the physics and behaviours per physics step while driving, the bodies and colliders in
// the physics world, and the peak resident memory, then the 37 km figures against the 3 km ones beside
// their budgets (physics within 1.3x, memory within +15 MB).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "gameplay/MAPlayUI.h"
#include "level/CourseAutopilot.h"
#include "level/CourseTrack.h"
#include "scenes/SceneList.h"

namespace fs = std::filesystem;

namespace {
constexpr int kMode = 0, kLevel = 12;  // the course file replaced: Ramps 13
constexpr float kDt = 0.02f;
constexpr double kPhysicsBudget = 1.3, kMemoryBudgetMb = 15;

// One lap of `units` straights of 180 m, each followed by a curve turning 360 / units degrees, so that
// the loop comes home near the start; the finish road from there to Ramps 13's end point adds about
// 1.7 km, taken off the loop so that the whole course is about km long.
std::string loopCourse(double km) {
  km = std::max(1.0, km - 1.7);
  const double straight = 180;
  const int units = std::clamp(int(std::lround(km * 1000 / (straight + 30))), 4, 199);
  const double angle = 360.0 / units;
  const double radius = std::max(40.0, (km * 1000 - units * straight) / (2 * 3.14159265));
  std::string text = "<course name=\"Long Loop\" theme=\"ramps\" width=\"14\">\n";
  char buf[1024];
  for (int i = 0; i < units; ++i) {
    if (i >= 3 && i % 10 == 3) {
      text += "<tube length=\"60\" radius=\"7\" spin=\"1\"/>\n";
    }
    std::snprintf(buf, sizeof buf,
                  "<straight length=\"%.0f\">\n"
                  " <obstacle at=\"30\" offset=\"-4\" motion=\"slide\" amplitude=\"1\" period=\"3\" width=\"2.5\"/>\n"
                  " <obstacle at=\"60\" offset=\"4.5\" motion=\"swing\" amplitude=\"20\" period=\"3.2\" width=\"2\"/>\n"
                  " <obstacle at=\"90\" offset=\"-4.5\" motion=\"lift\" amplitude=\"3\" period=\"2.6\" width=\"2\"/>\n"
                  " <obstacle at=\"110\" offset=\"4.5\" motion=\"spin\" period=\"3\" width=\"2\"/>\n"
                  " <obstacle at=\"130\" offset=\"-5\" width=\"2\"/>\n"
                  " <ring at=\"150\" period=\"5\"/>\n"
                  " <spinner at=\"170\"/>\n"
                  " <flag at=\"50\"/>\n"
                  " <trees at=\"10\" offset=\"22\" length=\"160\"/>\n"
                  "</straight>\n"
                  "<curve angle=\"%.4f\" radius=\"%.1f\"/>\n",
                  straight, angle, radius);
    text += buf;
  }
  return text + "<finish/>\n</course>\n";
}

// A data folder that is the shipped one but for the replaced course.
fs::path dataWith(const std::string& course) {
  const fs::path root = fs::temp_directory_path() / ("sd-course-length-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "courses");
  for (const auto& e : fs::directory_iterator(SD_DATA_DIR))
    if (e.path().filename() != "courses") fs::create_symlink(e.path(), root / e.path().filename());
  const fs::path replaced = "ramps_12.xml";
  for (const auto& e : fs::directory_iterator(fs::path(SD_DATA_DIR) / "courses"))
    if (e.path().filename() != replaced) fs::create_symlink(e.path(), root / "courses" / e.path().filename());
  std::ofstream(root / "courses" / replaced) << course;
  return root;
}

struct Figures {
  double km = 0, physicsUs = 0, behavioursUs = 0, peakMb = 0;
  std::size_t bodies = 0, colliders = 0;
  bool broken = false;
};

Figures drive(double km, double seconds) {
  const fs::path data = dataWith(loopCourse(km));
  Figures f;
  {
    eng::EngineSettings s;
    s.headless = true;
    s.dataPath = data;
    eng::Engine engine(s);
    registerScenes(engine.scenes());
    engine.store().setInt("mode", kMode);
    engine.store().setInt("level_number", kLevel);
    engine.loadSceneNow("GamePlay");
    engine.step(kDt);
    eng::Scene& scene = *engine.currentScene();
    if (CourseTrack* t = scene.findFirst<CourseTrack>()) {
      f.km = t->path ? t->path->length / 1000 : 0;
      f.broken = t->broken;
    }
    MAPlayUI::inst->ModleSelctionBtn();
    scene.createObject("Autopilot")->add<CourseAutopilot>();
    for (int i = 0; i < int(4 / kDt); ++i) engine.step(kDt);
    double physics = 0, behaviours = 0;
    int steps = 0;
    for (int i = 0; i < int(seconds / kDt); ++i) {
      engine.step(kDt);
      const eng::FrameSample& last = engine.profile().last();
      physics += last.part(eng::FramePart::Physics);
      behaviours += last.part(eng::FramePart::Behaviours);
      steps += last.physicsSteps;
    }
    f.physicsUs = steps ? physics * 1000 / steps : 0;
    f.behavioursUs = steps ? behaviours * 1000 / steps : 0;
    auto& world = scene.system<eng::PhysicsWorld>();
    f.bodies = world.bodyCount();
    f.colliders = world.colliderCount();
    f.peakMb = eng::FrameProfile::peakResidentMb();
  }
  fs::remove_all(data);
  return f;
}

void print(const Figures& f) {
  std::printf("%.1f %.3f %.3f %.1f %zu %zu %d\n", f.km, f.physicsUs, f.behavioursUs, f.peakMb, f.bodies, f.colliders,
              f.broken ? 1 : 0);
}

bool read(const std::string& command, Figures& f) {
  std::FILE* p = ::popen(command.c_str(), "r");
  if (!p) return false;
  int broken = 0;
  const int n = std::fscanf(p, "%lf %lf %lf %lf %zu %zu %d", &f.km, &f.physicsUs, &f.behavioursUs, &f.peakMb, &f.bodies,
                            &f.colliders, &broken);
  f.broken = broken != 0;
  return ::pclose(p) == 0 && n == 7;
}
}  // namespace

int main(int argc, char** argv) {
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  // One length in this process; a longer drive than the 16 s measured is for a profiler.
  if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--km") {
    print(drive(std::atof(argv[2]), argc == 4 ? std::atof(argv[3]) : 16));
    return 0;
  }
  const std::string self = fs::canonical("/proc/self/exe").string();
  std::printf("courses by length, the autopilot driving Ramps 13's place headless (%.2f s steps, 16 s measured)\n", double(kDt));
  std::vector<Figures> all;
  for (double km : {3.0, 9.0, 37.0}) {
    Figures f;
    if (!read("'" + self + "' --km " + std::to_string(km) + " 2>/dev/null", f) || f.broken) {
      std::printf("  %.0f km: the run failed\n", km);
      return 1;
    }
    std::printf("  %5.1f km: physics %6.2f us a step, behaviours %6.2f us a step, %4zu bodies and %5zu colliders in the world, "
                "peak memory %6.1f MB\n",
                f.km, f.physicsUs, f.behavioursUs, f.bodies, f.colliders, f.peakMb);
    all.push_back(f);
  }
  const double ratio = all.back().physicsUs / all.front().physicsUs;
  const double grown = all.back().peakMb - all.front().peakMb;
  std::printf("%-52s %9.2f     budget <=    %.2f     %s\n", "physics a step, 37 km / 3 km", ratio, kPhysicsBudget,
              ratio <= kPhysicsBudget ? "ok" : "OVER BUDGET");
  std::printf("%-52s %9.2f MB  budget <=   %.2f MB  %s\n", "peak memory, 37 km - 3 km", grown, kMemoryBudgetMb,
              grown <= kMemoryBudgetMb ? "ok" : "OVER BUDGET");
  return 0;
}
