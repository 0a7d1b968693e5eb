// The courses' costs: building the GamePlay scene with all 35 courses (and the courses' own share of
// it), and how fast the autopilot's headless run goes. Figures are printed beside their budgets.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench/scenes/ProgramModules.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/WindowPlatform.h"
#include "gameplay/LevelPlacement.h"
#include "gameplay/MAPlayUI.h"
#include "level/CourseAutopilot.h"
#include "level/CourseFile.h"
#include "level/CoursePath.h"
#include "scenes/CourseBuilder.h"
#include "scenes/SceneList.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr float kDt = 0.02f;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

eng::EngineSettings settings() {
  eng::EngineSettings s;
  s.headless = true;
  s.dataPath = SD_DATA_DIR;
  return s;
}

struct Build {
  double scene = 0, firstFrame = 0;
};

// The scene build proper (every level object with its course read and laid out), then the first frame,
// in which the chosen level is activated and its geometry made.
Build buildGamePlay(int mode, int level) {
  eng::Engine engine(settings());
  registerScenes(engine.scenes());
  engine.store().setInt("mode", mode);
  engine.store().setInt("level_number", level);
  Build b;
  auto t = Clock::now();
  engine.loadSceneNow("GamePlay");
  b.scene = msSince(t);
  t = Clock::now();
  engine.step(kDt);
  b.firstFrame = msSince(t);
  return b;
}

// Reading and laying out all 35 courses: what the scene build spends on them.
double readAndLayAll() {
  const auto t = Clock::now();
  for (const auto& m : gameplayModes())
    for (int n = 0; n < m.levelCount; ++n) {
      const CourseParseResult r = loadCourseFile(courseFile(SD_DATA_DIR, m.mode, n).string());
      const LevelPlacement& row = levelPlacements(m.mode)[std::size_t(n)];
      if (r.course) benchmark::DoNotOptimize(layCourse(*r.course, courseStartPose(), {row.endpoint, row.endpointYaw}));
    }
  return msSince(t);
}

// The geometry of one course in an empty scene (what the first active frame adds).
double geometryOf(GameplayMode mode, int n) {
  eng::Engine engine(settings());
  eng::Scene& scene = engine.loadEmptyScene("Bench");
  const CourseParseResult r = loadCourseFile(courseFile(SD_DATA_DIR, mode, n).string());
  const LevelPlacement& row = levelPlacements(mode)[std::size_t(n)];
  const CoursePath path = layCourse(*r.course, courseStartPose(), {row.endpoint, row.endpointYaw});
  eng::Object* level = scene.createObject("Level");
  const auto t = Clock::now();
  buildCourseGeometry(scene, *level, *r.course, path, {});
  return msSince(t);
}

// Simulated seconds per wall second of the autopilot driving a course, headless at the physics step.
double autopilotSpeed(int mode, int level, float seconds) {
  eng::Engine engine(settings());
  registerScenes(engine.scenes());
  engine.store().setInt("mode", mode);
  engine.store().setInt("level_number", level);
  engine.loadSceneNow("GamePlay");
  engine.step(kDt);
  MAPlayUI::inst->ModleSelctionBtn();
  engine.currentScene()->createObject("Autopilot")->add<CourseAutopilot>();
  const auto t = Clock::now();
  const int steps = int(seconds / kDt);
  for (int i = 0; i < steps; ++i) engine.step(kDt);
  return seconds / (msSince(t) / 1000);
}

struct DrawFigures {
  bool drawn = false;
  int drawCalls = 0;
  long triangles = 0;
  double frameMs = 0;
  double emptyMs = 0;
};

// The course with the most geometry (Ramps 9: the most triangles once built, see bench_scenes).
constexpr int kHeaviestMode = 0, kHeaviestLevel = 8;

// A rendered driving frame 40 s into the heaviest course, offscreen at 1280 x 720: draw calls and the
// median time per frame, each frame finished by the GPU.
DrawFigures drivingFrame() {
  eng::Engine engine(settings());
  eng::WindowDef def;
  def.offscreen = true;
  def.width = 1280;
  def.height = 720;
  auto platform = eng::WindowPlatform::create(engine, def);
  if (!platform) return {};
  eng::WindowPlatform* window = platform.get();
  engine.setPlatform(std::move(platform));
  installProgramModules(engine);
  registerScenes(engine.scenes());
  engine.store().setInt("mode", kHeaviestMode);
  engine.store().setInt("level_number", kHeaviestLevel);
  engine.loadSceneNow("GamePlay");
  engine.step(kDt);
  MAPlayUI::inst->ModleSelctionBtn();
  engine.currentScene()->createObject("Autopilot")->add<CourseAutopilot>();
  for (int i = 0; i < int(40 / kDt); ++i) engine.step(kDt);
  DrawFigures f;
  f.drawn = true;
  std::vector<double> times;
  for (int i = 0; i < 60; ++i) {
    const auto t = Clock::now();
    engine.step(kDt);
    times.push_back(msSince(t));
    f.drawCalls = std::max(f.drawCalls, window->renderer().lastFrame().drawCalls);
    f.triangles = std::max(f.triangles, window->renderer().lastFrame().triangles);
  }
  std::sort(times.begin(), times.end());
  f.frameMs = times[times.size() / 2];
  // For scale on a shared machine: a frame that only clears the screen, drawn the same way right after.
  engine.loadEmptyScene("Empty").finishBuild();
  times.clear();
  for (int i = 0; i < 60; ++i) {
    const auto t = Clock::now();
    engine.step(kDt);
    times.push_back(msSince(t));
  }
  std::sort(times.begin(), times.end());
  f.emptyMs = times[times.size() / 2];
  return f;
}

void BM_GamePlaySceneBuild(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(buildGamePlay(0, 7));
  state.SetLabel("scene build and first frame, Ramps 8 active");
}
BENCHMARK(BM_GamePlaySceneBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReadAndLayAllCourses(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(readAndLayAll());
}
BENCHMARK(BM_ReadAndLayAllCourses)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  buildGamePlay(0, 0);  // warm the caches (shapes, sounds) as a second scene load would find them
  Build best{1e9, 1e9};
  for (int i = 0; i < 3; ++i) {
    const Build b = buildGamePlay(0, 7);
    best.scene = std::min(best.scene, b.scene);
    best.firstFrame = std::min(best.firstFrame, b.firstFrame);
  }
  double lay = 1e9;
  for (int i = 0; i < 5; ++i) lay = std::min(lay, readAndLayAll());
  double worstGeometry = 0, sumGeometry = 0;
  int count = 0;
  for (const auto& m : gameplayModes())
    for (int n = 0; n < m.levelCount; ++n) {
      const double g = geometryOf(m.mode, n);
      worstGeometry = std::max(worstGeometry, g);
      sumGeometry += g;
      ++count;
    }
  const double speed = autopilotSpeed(0, 7, 60);
  const DrawFigures draw = drivingFrame();
  std::printf("GamePlay scene build with all 35 courses: %.1f ms (budget 50 ms), then %.1f ms for the first frame\n", best.scene,
              best.firstFrame);
  std::printf("  of the build, reading and laying out the 35 courses: %.1f ms\n", lay);
  std::printf("  geometry of the active course, made in its first active frame: %.1f ms on average, %.1f ms at most\n",
              sumGeometry / count, worstGeometry);
  std::printf("Autopilot on Ramps 8, headless, %.2f s steps: %.0f simulated seconds per wall second (budget 200)\n", double(kDt), speed);
  if (draw.drawn)
    std::printf("Driving frame on Ramps %d at 1280 x 720 (offscreen): %d draw calls, %ld triangles, median %.1f ms a frame "
                "(budget 8 ms) %s\n",
                kHeaviestLevel + 1, draw.drawCalls, draw.triangles, draw.frameMs, draw.frameMs <= 8 ? "ok" : "OVER BUDGET");
  if (draw.drawn)
    std::printf("  an empty frame drawn the same way just after: median %.1f ms (the machine's own share)\n", draw.emptyMs);
  else
    std::printf("Driving frame: no OpenGL context here, not measured\n");
  std::fflush(stdout);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
