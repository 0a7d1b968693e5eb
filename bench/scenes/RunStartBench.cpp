// The start of a run, drawn at 1280x720 on Ramps 13 (the driving-frame course), offscreen or with
// --window in a real window (under Xvfb, say). First, the first frames of a run against the frames
// after them: the way a player comes in (the menu, the level picked, the loading bar, which opens the
// run itself) and a direct start of "GamePlay"; the first showroom frame and the first frame after
// SELECT are each printed beside their budget, twice the median frame that follows. Then memory over
// 100 restarts from the pause panel, each drawn through the showroom into the countdown: resident
// memory after the 1st, 50th and 100th, the peak beside its budget, and the growth beside its own.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/scenes/ProgramModules.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/WindowPlatform.h"
#include "gameplay/MAPlayUI.h"
#include "progress/LGENQ.h"
#include "scenes/GamePlayAssets.h"
#include "scenes/SceneList.h"

namespace {
constexpr int kMode = 0, kLevel = 12;  // Ramps 13, the course of the driving-frame figures
constexpr double kBudgetFactor = 2.0;
constexpr double kPeakBudgetMb = 150, kGrowthBudgetMb = 1;
bool inWindow = false;

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Frame {
  double ms = 0;
  eng::FrameSample parts;
};

Frame step(eng::Engine& engine) {
  const auto t0 = std::chrono::steady_clock::now();
  engine.step(1.0f / 60);
  glFinish();
  return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(), engine.profile().last()};
}

double medianOf(eng::Engine& engine, int n) {
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(step(engine).ms);
  return median(v);
}

std::string partsOf(const eng::FrameSample& s) {
  char b[200];
  std::snprintf(b, sizeof b, "physics %.1f, behaviours %.1f, render %.1f, gpu %.1f, ui %.1f", s.part(eng::FramePart::Physics),
                s.part(eng::FramePart::Behaviours), s.part(eng::FramePart::RenderSubmit), s.part(eng::FramePart::GpuWait),
                s.part(eng::FramePart::Ui));
  return b;
}

void verdict(const char* figure, const Frame& first, double medianMs) {
  const double budget = medianMs * kBudgetFactor;
  std::printf("%-52s %9.2f ms  budget <= %7.2f ms  %s\n", figure, first.ms, budget, first.ms <= budget ? "ok" : "OVER BUDGET");
  std::printf("  median frame after it %.2f ms; the first frame's parts: %s\n", medianMs, partsOf(first.parts).c_str());
}

struct Run {
  Frame firstShowroom, firstDriving;
  double showroomMs = 0, drivingMs = 0;
};

// The showroom's first frame and the median of the next ones, then SELECT, its first frame and the
// median of the countdown's frames after it.
Run measureRun(eng::Engine& engine, const Frame& firstShowroom) {
  Run r;
  r.firstShowroom = firstShowroom;
  r.showroomMs = medianOf(engine, 60);
  MAPlayUI::inst->ModleSelctionBtn();
  r.firstDriving = step(engine);
  r.drivingMs = medianOf(engine, 60);
  return r;
}

struct Session {
  eng::Engine engine;
  std::unique_ptr<eng::WindowPlatform> owned;
  explicit Session(eng::EngineSettings s) : engine(s) {}
};

bool open(Session& s) {
  eng::WindowDef def;
  def.offscreen = !inWindow;
  def.width = 1280;
  def.height = 720;
  auto platform = eng::WindowPlatform::create(s.engine, def);
  if (!platform) return false;
  s.engine.setPlatform(std::move(platform));
  installProgramModules(s.engine);
  registerScenes(s.engine.scenes());
  s.engine.store().setInt("mode", kMode);
  s.engine.store().setInt("level_number", kLevel);
  s.engine.store().setInt("compare", kLevel + 1);
  return true;
}

eng::EngineSettings settings() {
  eng::EngineSettings s;
  s.headless = true;
  s.dataPath = SD_DATA_DIR;
  return s;
}

// As a player comes in: a second of menu, the level picked, the loading bar until it opens the run.
bool fromMenu(Run& out) {
  Session s(settings());
  if (!open(s)) return false;
  prepareGamePlayAssets(s.engine);
  s.engine.loadSceneNow("MainMenu_Rk");
  for (int f = 0; f < 60; ++f) step(s.engine);
  if (!LGENQ::inst) return false;
  LGENQ::inst->LevelSelection(kLevel);
  for (int f = 0; f < 60 * 8 && s.engine.currentScene()->name() != "GamePlay"; ++f) step(s.engine);
  if (s.engine.currentScene()->name() != "GamePlay") return false;
  out = measureRun(s.engine, step(s.engine));
  return true;
}

struct Restarts {
  double first = 0, middle = 0, last = 0, peak = 0;
};

// Restarts as the pause panel makes them, in a run opened directly; each is drawn for 10 showroom
// frames and 20 of the countdown after SELECT.
bool restarts(Restarts& out) {
  Session s(settings());
  if (!open(s)) return false;
  s.engine.loadSceneNow("GamePlay");
  for (int n = 1; n <= 100; ++n) {
    if (!MAPlayUI::inst) return false;
    MAPlayUI::inst->OnRestart();
    for (int f = 0; f < 10; ++f) step(s.engine);
    MAPlayUI::inst->ModleSelctionBtn();
    for (int f = 0; f < 20; ++f) step(s.engine);
    const double mb = eng::FrameProfile::residentMb();
    if (n == 1) out.first = mb;
    if (n == 50) out.middle = mb;
    if (n == 100) out.last = mb;
  }
  out.peak = eng::FrameProfile::peakResidentMb();
  return true;
}

// "--scene GamePlay": the run opened straight away, nothing prepared before it.
bool direct(Run& out) {
  Session s(settings());
  if (!open(s)) return false;
  s.engine.loadSceneNow("GamePlay");
  out = measureRun(s.engine, step(s.engine));
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) inWindow = inWindow || std::string(argv[i]) == "--window";
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!inWindow) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  Restarts r;
  if (!restarts(r)) {
    std::printf("drawn restarts: no OpenGL context or no way into the run; skipped\n");
    return 0;
  }
  const char* where = inWindow ? "window" : "offscreen";
  std::printf("memory over 100 drawn restarts (%s): %.1f MB after the 1st, %.1f after the 50th, %.1f after the 100th\n", where,
              r.first, r.middle, r.last);
  std::printf("%-52s %9.2f MB  budget <= %7.2f MB  %s\n", "peak memory over the drawn restarts", r.peak, kPeakBudgetMb,
              r.peak <= kPeakBudgetMb ? "ok" : "OVER BUDGET");
  std::printf("%-52s %9.2f MB  budget <= %7.2f MB  %s\n", "growth from the 50th to the 100th drawn restart", r.last - r.middle,
              kGrowthBudgetMb, r.last - r.middle <= kGrowthBudgetMb ? "ok" : "OVER BUDGET");
  Run menu, start;
  if (!fromMenu(menu)) {
    std::printf("first frame of a run: no OpenGL context or the loading bar did not open the run; skipped\n");
    return 1;
  }
  if (!direct(start)) {
    std::printf("first frame of a direct start: no OpenGL context; skipped\n");
    return 1;
  }
  verdict("first frame of a run after the loading bar", menu.firstShowroom, menu.showroomMs);
  verdict("first frame after SELECT, from the menu", menu.firstDriving, menu.drivingMs);
  verdict("first frame of a direct GamePlay start", start.firstShowroom, start.showroomMs);
  verdict("first frame after SELECT, direct start", start.firstDriving, start.drivingMs);
  return 0;
}
