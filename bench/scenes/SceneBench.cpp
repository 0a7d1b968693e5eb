// The real scenes, headless: how long "GamePlay" takes to load, whether memory stays flat over many
// reloads, and how many times faster than real time a headless run simulates.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "gameplay/MAPlayUI.h"
#include "scenes/SceneList.h"

namespace {
using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

/// Resident memory of this process in MB (Linux), 0 when it cannot be read.
double residentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

void verdict(const char* figure, double value, const char* unit, double budget, bool lowerIsBetter = true) {
  const bool ok = lowerIsBetter ? value <= budget : value >= budget;
  std::printf("%-44s %10.2f %-4s budget %s %8.2f %-4s %s\n", figure, value, unit, lowerIsBetter ? "<=" : ">=", budget, unit,
              ok ? "ok" : "OVER BUDGET");
}

struct Game {
  eng::Engine engine;
  Game() {
    eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
    MAPlayUI::isnextClick = false;
    registerScenes(engine.scenes());
  }
  double loadMs(const char* scene) {
    const auto t0 = Clock::now();
    engine.loadSceneNow(scene);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  }
};
}  // namespace

int main() {
  // The first load of a process also makes the shared generated assets (sounds, meshes).
  std::vector<double> cold;
  for (int i = 0; i < 5; ++i) cold.push_back(Game().loadMs("GamePlay"));
  verdict("\"GamePlay\" first load in a process (median of 5)", median(cold), "ms", 50);
  Game game;
  std::vector<double> loads;
  game.loadMs("GamePlay");
  for (int i = 0; i < 15; ++i) loads.push_back(game.loadMs("GamePlay"));
  verdict("\"GamePlay\" reload (median of 15)", median(loads), "ms", 50);

  // Memory over 200 reloads, each followed by a few frames, measured after the first 10 have warmed up.
  for (int i = 0; i < 10; ++i) {
    game.loadMs("GamePlay");
    for (int f = 0; f < 3; ++f) game.engine.step(1.0f / 60);
  }
  const double before = residentMb();
  for (int i = 0; i < 200; ++i) {
    game.loadMs("GamePlay");
    for (int f = 0; f < 3; ++f) game.engine.step(1.0f / 60);
  }
  const double after = residentMb();
  std::printf("memory over 200 \"GamePlay\" reloads: %.1f -> %.1f MB\n", before, after);
  verdict("reload memory growth over 200 loads", after - before, "MB", 1);

  // Headless simulation speed: frames of 1/60 s of game time through the GamePlay scene.
  game.loadMs("GamePlay");
  const int frames = 3000;
  const auto t0 = Clock::now();
  for (int i = 0; i < frames; ++i) game.engine.step(1.0f / 60);
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  verdict("headless simulation, times real time", (frames / 60.0) / wall, "x", 200, false);
  return 0;
}
