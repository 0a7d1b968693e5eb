// Cost of a rendered GamePlay frame at 1280x720 on the software renderer: the showroom, then a car
// driven from "GO" down the start deck, through the nitro pickup, over the ramp and onto the ground.
// The driving figure is printed beside its budget: 1.2 times what the same drive cost before the
// vehicle models, effects and scenery were added.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <vector>

#include "bench/scenes/ProgramModules.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/WindowPlatform.h"
#include "gameplay/MAPlayUI.h"
#include "scenes/SceneList.h"

namespace {
// Median driving frame measured with this program at the commit before the new looks, on the
// development machine (15 cores, llvmpipe, shared with other builds: medians of six runs from 4.4 to
// 8.0 ms), wall time and main-thread time.
constexpr double kBeforeMs = 5.7;
constexpr double kBeforeMainMs = 1.7;
constexpr double kBudgetFactor = 1.2;

double threadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double processMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

struct Timing {
  double wallMs = 0, mainMs = 0, processMs = 0;
  int drawCalls = 0;
  long triangles = 0;
};

/// Steps n frames of 1/60 s, each drawn and finished, and returns the medians.
Timing frames(eng::Engine& engine, eng::WindowPlatform& window, int n) {
  std::vector<double> wall, cpu, all;
  int draws = 0;
  long tris = 0;
  for (int i = 0; i < n; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = threadMs(), p0 = processMs();
    engine.step(1.0f / 60);
    // Without a finish the software renderer queues frames and the figures read too low.
    glFinish();
    wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    cpu.push_back(threadMs() - c0);
    all.push_back(processMs() - p0);
    draws = std::max(draws, window.renderer().lastFrame().drawCalls);
    tris = std::max(tris, window.renderer().lastFrame().triangles);
  }
  return {median(wall), median(cpu), median(all), draws, tris};
}
}  // namespace

int main(int argc, char** argv) {
  // --before MS: a "before" figure measured just now (an older build run beside this one), since a
  // shared machine's load moves single runs by more than the budget.
  double beforeMs = kBeforeMs, beforeMainMs = kBeforeMainMs;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--before") {
      beforeMs = std::atof(argv[i + 1]);
      beforeMainMs = 0;
    }
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  eng::EngineSettings settings;
  settings.headless = true;
  settings.dataPath = SD_DATA_DIR;
  eng::Engine engine(settings);
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  eng::WindowDef def;
  def.offscreen = true;
  auto platform = eng::WindowPlatform::create(engine, def);
  if (!platform) {
    std::printf("driving frame: no OpenGL context; skipped\n");
    return 0;
  }
  eng::WindowPlatform& window = *platform;
  engine.setPlatform(std::move(platform));
  installProgramModules(engine);
  registerScenes(engine.scenes());
  if (!engine.loadSceneNow("GamePlay")) {
    std::printf("driving frame: no GamePlay scene\n");
    return 1;
  }

  frames(engine, window, 30);
  const Timing showroom = frames(engine, window, 120);
  MAPlayUI::inst->ModleSelctionBtn();
  // The countdown runs 3, 2, 1, "GO" at 0.7 a second; the throttle goes down at "GO".
  frames(engine, window, 290);
  engine.input().setKey(eng::Key::Up, true);
  const eng::Vec3 from = MAPlayUI::inst->CarModle[0]->transform().position();
  const Timing driving = frames(engine, window, 300);
  const eng::Vec3 to = MAPlayUI::inst->CarModle[0]->transform().position();

  // The resolution setting, still driving: short runs at each scale in turn, so that each sees nearly
  // the same stretch of course; the first frames after a change (the target is remade) are left out.
  constexpr float kScales[] = {1.0f, 0.85f, 0.7f, 0.5f};
  constexpr int kRounds = 20, kRun = 10, kSettle = 2;
  std::vector<double> scaled[std::size(kScales)], scaledMain[std::size(kScales)], scaledAll[std::size(kScales)];
  for (int r = 0; r < kRounds; ++r)
    for (std::size_t k = 0; k < std::size(kScales); ++k) {
      window.renderer().setResolutionScale(kScales[k]);
      frames(engine, window, kSettle);
      for (int i = 0; i < kRun; ++i) {
        const Timing t = frames(engine, window, 1);
        scaled[k].push_back(t.wallMs);
        scaledMain[k].push_back(t.mainMs);
        scaledAll[k].push_back(t.processMs);
      }
    }
  window.renderer().setResolutionScale(1);

  std::printf("showroom frame 1280x720: median %.2f ms (main thread %.2f ms), draw calls %d, triangles %ld\n",
              showroom.wallMs, showroom.mainMs, showroom.drawCalls, showroom.triangles);
  std::printf("driving frame 1280x720: median %.2f ms (main thread %.2f ms), draw calls %d, triangles %ld; the car "
              "went %.0f m\n",
              driving.wallMs, driving.mainMs, driving.drawCalls, driving.triangles, double(glm::length(to - from)));
  std::printf("driving frame by resolution scale:");
  double previous = 0;
  bool fasterEachStep = true;
  for (std::size_t k = 0; k < std::size(kScales); ++k) {
    const double ms = median(scaled[k]);
    std::printf(" %.2f: %.2f ms%s", double(kScales[k]), ms, k + 1 < std::size(kScales) ? "," : "");
    if (k > 0 && ms >= previous) fasterEachStep = false;
    previous = ms;
  }
  std::printf("; budget: each smaller scale faster: %s\n", fasterEachStep ? "within" : "OVER");
  for (std::size_t k = 0; k < std::size(kScales); ++k)
    std::printf("  %.2f: main thread %.2f ms, all threads %.2f ms\n", double(kScales[k]), median(scaledMain[k]), median(scaledAll[k]));
  if (beforeMs > 0)
    std::printf("driving frame before the new looks: %.2f ms (main thread %.2f ms); budget %.2f ms (%.1f times): %s\n",
                beforeMs, beforeMainMs, beforeMs * kBudgetFactor, kBudgetFactor,
                driving.wallMs <= beforeMs * kBudgetFactor ? "within" : "OVER");
  return 0;
}
