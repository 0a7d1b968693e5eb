// The real scenes, headless: how long "GamePlay" takes to load with its course (the scene build and the
// first frame, in which the chosen level's course is made), whether memory stays flat over many reloads,
// how many times faster than real time a headless run simulates, and how quick a retry is. Each figure
// is printed beside its budget; the course loaded is the one with the most geometry.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/scenes/ProgramModules.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Mesh.h"
#include "gameplay/MAPlayUI.h"
#include "progress/GameplayMode.h"
#include "progress/LGENQ.h"
#include "scenes/GamePlayAssets.h"
#include "scenes/SceneList.h"

namespace {
using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

void verdict(const char* figure, double value, const char* unit, double budget, bool lowerIsBetter = true) {
  const bool ok = lowerIsBetter ? value <= budget : value >= budget;
  std::printf("%-52s %9.2f %-3s budget %s %7.2f %-3s %s\n", figure, value, unit, lowerIsBetter ? "<=" : ">=", budget, unit,
              ok ? "ok" : "OVER BUDGET");
}

struct Game {
  eng::Engine engine;
  Game(int mode, int level) : engine(settings()) {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    MAPlayUI::isnextClick = false;
    installProgramModules(engine);
    registerScenes(engine.scenes());
    engine.store().setInt("mode", mode);
    engine.store().setInt("level_number", level);
  }
  static eng::EngineSettings settings() {
    eng::EngineSettings s;
    s.dataPath = SD_DATA_DIR;
    return s;
  }
  /// The scene build and its first frame: what the player waits for.
  double loadMs(const char* scene = "GamePlay") {
    const auto t0 = Clock::now();
    engine.loadSceneNow(scene);
    engine.step(1.0f / 60);
    return msSince(t0);
  }
};

struct Course {
  int mode = 0, level = 0;
  long triangles = 0;
};

/// The course whose level holds the most mesh triangles once it is built.
Course heaviestCourse() {
  Course best;
  for (const auto& m : gameplayModes())
    for (int n = 0; n < m.levelCount; ++n) {
      Game g(int(m.mode), n);
      g.loadMs();
      long triangles = 0;
      for (const auto& o : g.engine.currentScene()->objects())
        if (o->activeInHierarchy())
          for (const auto& c : o->components())
            if (const auto* f = dynamic_cast<const eng::MeshFilter*>(c.get()); f && f->mesh()) triangles += long(f->mesh()->triangleCount());
      if (triangles > best.triangles) best = {int(m.mode), n, triangles};
    }
  return best;
}
}  // namespace

int main() {
  const Course course = heaviestCourse();
  std::printf("heaviest course: mode %d, level %d (%ld triangles in active meshes)\n", course.mode, course.level + 1, course.triangles);

  // As the player meets it, in a fresh engine set up as the program does: the menu first, then the run.
  // The program queues what the run makes by code and its first frames make it, a piece a frame. A player
  // sees the consent screen for several seconds and cannot pick a mode and a level in the menu in less
  // than about a second, so the menu runs 60 frames (a second at 60 Hz) here before the level is picked;
  // the consent frames are left out, so this is the shortest way in. Picking the level shows the loading
  // bar, which fills in LGENQ::kLoadedValue / kFillRate seconds (5 s) before the run is loaded; the bench
  // runs 4.5 s of it and loads the run itself, so that the load is timed alone.
  std::vector<double> first, again, menuFrame;
  const int barFrames = int(LGENQ::kLoadedValue / LGENQ::kFillRate * 60 * 0.9f);
  for (int i = 0; i < 7; ++i) {
    Game g(course.mode, course.level);
    prepareGamePlayAssets(g.engine);
    g.loadMs("MainMenu_Rk");
    double worst = 0;
    for (int f = 0; f < 60 + barFrames; ++f) {
      if (f == 60 && LGENQ::inst) LGENQ::inst->LevelSelection(course.level);
      const auto t = Clock::now();
      g.engine.step(1.0f / 60);
      worst = std::max(worst, msSince(t));
    }
    menuFrame.push_back(worst);
    first.push_back(g.loadMs());
    again.push_back(g.loadMs());
  }
  verdict("\"GamePlay\" load with its course, from the menu", median(first), "ms", 50);
  verdict("\"GamePlay\" reload (restart) with its course", median(again), "ms", 50);
  std::printf("  worst menu frame while the run's assets are made: %.2f ms (median of 7 runs; a 60 Hz frame is 16.7 ms)\n",
              median(menuFrame));

  // Memory over 200 reloads, each followed by a few frames, measured after the first 10 have warmed up.
  Game game(course.mode, course.level);
  for (int i = 0; i < 10; ++i) game.loadMs();
  const double before = eng::FrameProfile::residentMb();
  for (int i = 0; i < 200; ++i) {
    game.loadMs();
    for (int f = 0; f < 3; ++f) game.engine.step(1.0f / 60);
  }
  const double after = eng::FrameProfile::residentMb();
  std::printf("memory over 200 \"GamePlay\" reloads: %.1f -> %.1f MB\n", before, after);
  verdict("reload memory growth over 200 loads", after - before, "MB", 1);

  // The retry a player repeats: RESTART on the pause panel to the showroom ready (loading overlay gone,
  // SELECT shown), then SELECT to the countdown's first number, in game time (frames of 1/60 s) and in
  // wall time, medians of 7.
  std::vector<double> readyS, readyMs, countS, countMs;
  for (int i = 0; i < 7; ++i) {
    game.loadMs();
    for (int f = 0; f < 5; ++f) game.engine.step(1.0f / 60);
    MAPlayUI::inst->ModleSelctionBtn();
    for (int f = 0; f < 30; ++f) game.engine.step(1.0f / 60);
    MAPlayUI::inst->OnPause();
    auto shown = [&](const char* name) {
      const eng::Object* o = game.engine.currentScene()->findAny(name);
      return o && o->activeInHierarchy();
    };
    auto until = [&](auto ready, std::vector<double>& seconds, std::vector<double>& ms) {
      const auto t = Clock::now();
      int frames = 0;
      while (!ready() && frames < 600) {
        game.engine.step(1.0f / 60);
        ++frames;
      }
      seconds.push_back(frames / 60.0);
      ms.push_back(msSince(t));
    };
    MAPlayUI::inst->OnRestart();
    until([&] { return MAPlayUI::inst && shown("CarSelectionPanel") && shown("Selectbtn") && !shown("addloading"); }, readyS, readyMs);
    MAPlayUI::inst->ModleSelctionBtn();
    until([&] { return shown("StartingPanel") && shown("text"); }, countS, countMs);
  }
  verdict("RESTART to the showroom ready, game time", median(readyS), "s", 0.5);
  std::printf("  the same in wall time: %.1f ms (the scene reload included)\n", median(readyMs));
  verdict("SELECT to the countdown's first number, game time", median(countS), "s", 0.1);
  std::printf("  the same in wall time: %.1f ms\n", median(countMs));

  // Headless simulation speed: frames of 1/60 s of game time through the GamePlay scene.
  game.loadMs();
  const int frames = 3000;
  const auto t0 = Clock::now();
  for (int i = 0; i < frames; ++i) game.engine.step(1.0f / 60);
  verdict("headless simulation, times real time", (frames / 60.0) / (msSince(t0) / 1000), "x", 200, false);
  return 0;
}
