// Recording cost per physics step (budget: under 0.05 ms) and the file of a 3-minute run (budget: 300 KB),
// for a vehicle of 36 moving parts driven along a curving, bouncing line with spinning wheels, on a course
// busier than any shipped one (hazards, rotators, spike strips, pickups and flags), with two crashes:
// the rider's ragdoll tumbling for ten seconds mid-run and for the last ten, each with a swelling fireball.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "engine/anim/LoopingAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Random.h"
#include "replay/ReplayCodec.h"
#include "replay/ReplayRecorder.h"
#include "replay/ReplaySaver.h"

namespace {
constexpr double kStepBudgetMs = 0.05;
constexpr double kSizeBudgetKb = 300;
constexpr int kSteps = 180 * 50;  // 3 minutes at 50 steps a second

struct Countdown : eng::Behaviour {
  std::string_view typeName() const override { return "Countdown"; }
};

// Exposes the physics-step hook, so the bench times the recording alone.
struct TimedRecorder : ReplayRecorder {
  void step() { fixedUpdate(); }
  void frame() { update(); }
};

// More of each than the busiest shipped course has.
constexpr int kHazards = 30, kRotators = 30, kStrips = 8, kPickups = 40, kRagdollParts = 12;
// A crash ends the run within seconds (the fail panel opens): the ragdoll tumbles for the last ten.
// An earlier crash, restarted after ten seconds, tumbles too, and each crash's fireball swells.
constexpr int kRagdollFrom = kSteps - 500;
constexpr int kEarlyCrashFrom = kSteps / 2, kEarlyCrashTo = kEarlyCrashFrom + 500;
constexpr int kFireballSteps = 60;

bool ragdollOut(int step) { return (step >= kEarlyCrashFrom && step < kEarlyCrashTo) || step >= kRagdollFrom; }
int crashStep(int step) { return step >= kRagdollFrom ? kRagdollFrom : kEarlyCrashFrom; }

struct Course {
  std::vector<eng::Object*> pickups, ragdoll;
  std::vector<ReplayWorldSource> sources;
};

Course buildCourse(eng::Scene& scene, const int& step) {
  Course c;
  auto source = [&](const std::string& name, ReplayWorldKind kind) {
    ReplayWorldSource s;
    s.object = scene.createObject(name);
    s.track.name = name;
    s.track.kind = kind;
    c.sources.push_back(s);
    return &c.sources.back();
  };
  for (int i = 0; i < kHazards; ++i) {
    ReplayWorldSource* s = source("hazard" + std::to_string(i), ReplayWorldKind::Timed);
    s->track.move = std::uint8_t(i % 6);
    s->clock = [&step, i] { return 3.0f + float(i) * 0.1f + float(step) * 0.02f; };
  }
  for (int i = 0; i < kRotators; ++i) source("rotator" + std::to_string(i), ReplayWorldKind::Turning)->track.degreesPerFrame = {0, -2, 0};
  // A frame-timed motion sampled at the physics rate: 60 frames a second over 50 steps.
  for (int i = 0; i < kStrips; ++i) source("strip" + std::to_string(i), ReplayWorldKind::Looping)->clock = [&step] { return float(step * 6 / 5) / 60.0f; };
  for (int i = 0; i < kPickups; ++i) {
    source("pickup" + std::to_string(i), ReplayWorldKind::Still)->track.label = i % 2 ? "flag" : "pickup";
    c.pickups.push_back(c.sources.back().object);
  }
  for (int i = 0; i < kRagdollParts; ++i) c.ragdoll.push_back(scene.createObject("bone" + std::to_string(i)));
  return c;
}

struct Rig {
  eng::Object* vehicle;
  std::vector<eng::Object*> wheels, springs, rider, fireballs;
  eng::Object* blast = nullptr;
};

Rig buildVehicle(eng::Scene& scene) {
  Rig rig{scene.createObject("vehicle"), {}, {}, {}, {}};
  for (int w = 0; w < 4; ++w) {
    eng::Object* spring = scene.createObject("spring" + std::to_string(w), rig.vehicle);
    rig.springs.push_back(spring);
    eng::Object* wheel = scene.createObject("wheel", spring);
    rig.wheels.push_back(wheel);
    scene.createObject("rim", wheel);
    scene.createObject("tyre", wheel);
  }
  // A rider's bones and the still parts of a body: 40 parts in all.
  eng::Object* parent = rig.vehicle;
  for (int b = 0; b < 14; ++b) {
    eng::Object* bone = scene.createObject("bone" + std::to_string(b), parent);
    rig.rider.push_back(bone);
    if (b % 3 != 2) parent = bone;
  }
  for (int p = 0; p < 6; ++p) scene.createObject("panel" + std::to_string(p), rig.vehicle);
  // A fireball of three balls whose animation swells them: their scale is recorded too.
  rig.blast = scene.createObject("blastobj", rig.vehicle);
  for (int b = 0; b < 3; ++b) {
    eng::Object* ball = scene.createObject("Fireball", rig.blast);
    ball->add<eng::LoopingAnimation>()->definition.animateScale = true;
    rig.fireballs.push_back(ball);
  }
  rig.blast->setActive(false);
  return rig;
}

void move(Rig& rig, int step, eng::Random& noise) {
  const float t = float(step) * 0.02f;
  rig.vehicle->transform().setPosition({120 * std::sin(t * 0.03f), 2 + 3 * std::abs(std::sin(t * 0.4f)) + noise.range(-0.003f, 0.003f), 24 * t});
  rig.vehicle->transform().setRotation(glm::angleAxis(t * 0.03f, eng::Vec3(0, 1, 0)) *
                                       glm::angleAxis(0.15f * std::sin(t * 2.1f) + noise.range(-0.002f, 0.002f), eng::Vec3(1, 0, 0)));
  for (std::size_t w = 0; w < rig.wheels.size(); ++w) {
    rig.springs[w]->transform().setLocalPosition({w % 2 ? 0.8f : -0.8f, -0.3f + 0.06f * std::sin(t * 7 + float(w)) + noise.range(-0.002f, 0.002f), w < 2 ? 1.3f : -1.3f});
    rig.wheels[w]->transform().setLocalRotation(glm::angleAxis(t * 40, eng::Vec3(1, 0, 0)));
  }
  for (std::size_t b = 0; b < rig.rider.size(); ++b)
    rig.rider[b]->transform().setLocalRotation(glm::angleAxis(0.2f * std::sin(t * 1.7f + float(b)) + noise.range(-0.004f, 0.004f), eng::Vec3(0, 0, 1)));
  const int since = step - crashStep(step);
  const bool blast = ragdollOut(step) && since < kFireballSteps;
  if (rig.blast->activeSelf() != blast) rig.blast->setActive(blast);
  for (std::size_t b = 0; b < rig.fireballs.size() && blast; ++b)
    rig.fireballs[b]->transform().setLocalScale(eng::Vec3(0.5f + float(b + 1) * 2 * std::sin(3.1416f * float(since) / kFireballSteps)));
}
}  // namespace

int main() {
  eng::Engine engine;
  // The run the bench ends is saved as a game's would be: into a folder of its own, removed at the end.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("bench_replay." + std::to_string(::getpid()));
  engine.app().setPersistentDataPath(folder);
  eng::Scene& scene = engine.loadEmptyScene("bench");
  eng::Object* holder = scene.createObject("holder");
  auto* countdown = holder->add<Countdown>();
  auto* recorder = holder->add<TimedRecorder>();
  Rig rig = buildVehicle(scene);
  eng::Object* camera = scene.createObject("camera");
  int step = 0;
  Course course = buildCourse(scene, step);
  recorder->findWorld = [&course] { return course.sources; };
  recorder->detached = [&course, &step] { return ragdollOut(step) ? course.ragdoll : std::vector<eng::Object*>{}; };
  recorder->countDown = countdown;
  recorder->vehicles = {rig.vehicle};
  recorder->cameras = {camera};
  scene.finishBuild();
  engine.step(0.02f);
  countdown->setEnabled(false);
  engine.step(0.02f);
  if (!recorder->recording()) {
    std::fprintf(stderr, "bench_replay: the recorder did not start\n");
    return 1;
  }

  eng::Random noise(7);
  std::vector<double> chunkMs;
  constexpr int kChunk = 500;
  double total = 0;
  for (int s = 0; s < kSteps; s += kChunk) {
    double chunk = 0;
    for (int i = s; i < s + kChunk && i < kSteps; ++i) {
      step = i;
      move(rig, i, noise);
      // A pickup taken every few seconds; the ragdoll tumbles on.
      if (i % 200 == 100 && std::size_t(i / 200) < course.pickups.size()) course.pickups[std::size_t(i / 200)]->setActive(false);
      for (std::size_t b = 0; b < course.ragdoll.size() && ragdollOut(i); ++b) {
        const float t = float(i - crashStep(i)) * 0.02f;
        course.ragdoll[b]->transform().setPosition(eng::Vec3(float(b) * 0.2f, 4 * std::abs(std::sin(t * 2)) + noise.range(-0.003f, 0.003f), 30 + 8 * t));
        course.ragdoll[b]->transform().setRotation(glm::angleAxis(t * (3 + float(b)), glm::normalize(eng::Vec3(1, 0.3f, float(b) * 0.1f))));
      }
      camera->transform().setPosition(rig.vehicle->transform().position() + eng::Vec3(0, 3, -8));
      const auto a = std::chrono::steady_clock::now();
      recorder->step();
      if (i % 5 == 0) recorder->frame();
      recorder->frame();
      chunk += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
    }
    chunkMs.push_back(chunk / kChunk);
    total += chunk;
  }
  std::sort(chunkMs.begin(), chunkMs.end());
  const double perStep = chunkMs[chunkMs.size() / 2];

  recorder->endRun(ReplayResult::Finished);
  auto& saver = engine.module<ReplaySaver>();
  const auto run = saver.lastRun();
  const auto a = std::chrono::steady_clock::now();
  const std::string bytes = encodeReplay(*run);
  const double encodeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
  const double kb = double(bytes.size()) / 1024;

  const std::string what =
      "recording, one physics step (" + std::to_string(run->tracks.size()) + "+" + std::to_string(run->world.size()) + " tracks, median)";
  std::printf("%-52s %9.4f ms  budget <= %7.3f ms  %s\n", what.c_str(), perStep, kStepBudgetMs,
              perStep <= kStepBudgetMs ? "ok" : "OVER BUDGET");
  std::printf("%-52s %9.1f KB  budget <= %7.0f KB  %s\n", "file of a 3-minute run", kb, kSizeBudgetKb, kb <= kSizeBudgetKb ? "ok" : "OVER BUDGET");
  std::printf("  %zu frames of %zu vehicle tracks, %zu course parts, %zu events; encoding on the worker took %.1f ms; all steps %.1f ms\n",
              run->frameCount(), run->tracks.size(), run->world.size(), run->events.size(), encodeMs, total);
  saver.waitIdle();
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return 0;
}
