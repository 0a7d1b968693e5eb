// The course editor on a 3 km course, drawn offscreen at 1280x720: the time one change takes to show
// (the course laid again and the changed piece and those after it made again; budget 50 ms), and the
// editor's frame while CHECK proves the course in its own process (budget: a frame at 60 Hz).
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/scenes/ProgramModules.h"
#include "editor/EditorSession.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/WindowPlatform.h"
#include "scenes/EditorSceneScreen.h"
#include "scenes/EditorSceneView.h"
#include "scenes/SceneList.h"

namespace {
constexpr double kRebuildBudgetMs = 50;
constexpr double kFrameBudgetMs = 1000.0 / 60;

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double frameMs(eng::Engine& engine) {
  const auto t0 = std::chrono::steady_clock::now();
  engine.step(1.0f / 60);
  glFinish();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// About 3 km: straights and sweeping curves, with jumps, a loop and items on the way.
void layLongCourse(EditorSession& s) {
  s.startBlank("Bench 3 km");
  s.edit([](CourseDocument& d) { return d.setPieceValue(0, "length", 200); });
  for (int i = 0; i < 6; ++i) {
    const std::size_t end = s.document().pieceCount() - 1;
    s.edit([&](CourseDocument& d) {
      return d.insertPiece(end, PieceKind::Curve) && d.setPieceValue(end, "angle", i % 2 ? -40 : 40) &&
             d.setPieceValue(end, "radius", 180) && d.insertPiece(end + 1, PieceKind::Straight) &&
             d.setPieceValue(end + 1, "length", 100) && d.insertItem(end + 1, ItemKind::Nitro, 50) &&
             d.insertItem(end + 1, ItemKind::Trees, 10);
    });
  }
  const std::size_t end = s.document().pieceCount() - 1;
  s.edit([&](CourseDocument& d) {
    return d.insertPiece(end, PieceKind::Jump) && d.setPieceValue(end, "angle", 10) && d.setPieceValue(end, "gap", 24) &&
           d.setPieceValue(end, "drop", 2) && d.setPieceValue(end, "speed", 80) && d.insertPiece(end + 1, PieceKind::Straight) &&
           d.insertPiece(end + 2, PieceKind::Loop) && d.insertPiece(end + 3, PieceKind::Straight);
  });
}
}  // namespace

int main() {
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  eng::Log::instance().setConsoleLevel(eng::LogLevel::Error);
  eng::EngineSettings settings;
  settings.headless = true;
  settings.dataPath = SD_DATA_DIR;
  char folder[] = "/tmp/editor-bench-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  settings.persistentDataPath = folder;
  eng::Engine engine(settings);
  eng::WindowDef def;
  def.offscreen = true;
  def.width = 1280;
  def.height = 720;
  auto platform = eng::WindowPlatform::create(engine, def);
  if (!platform) {
    std::printf("editor: no OpenGL context; skipped\n");
    return 0;
  }
  engine.setPlatform(std::move(platform));
  installProgramModules(engine);
  registerScenes(engine.scenes());
  EditorSession& s = engine.module<EditorSession>();
  s.setProofProgram(SD_PROGRAM);
  layLongCourse(s);
  engine.loadSceneNow("Editor");
  for (int f = 0; f < 30; ++f) frameMs(engine);
  const eng::Object* o = engine.currentScene()->find("EditorScreen");
  const EditorScreen* screen = o ? o->get<EditorScreen>() : nullptr;
  if (!screen || !screen->view()) return 1;
  const float length = screen->view()->path().length;

  // One change a few frames apart on the first piece, the worst case (every piece after it is made
  // again): its rebuild, and the frame it shows in.
  std::vector<double> rebuild, changeFrame, quiet;
  for (int i = 0; i < 15; ++i) {
    s.edit([&](CourseDocument& d) { return d.setPieceValue(0, "length", i % 2 ? 200 : 220); });
    changeFrame.push_back(frameMs(engine));
    rebuild.push_back(screen->lastRebuildMs());
    for (int f = 0; f < 4; ++f) quiet.push_back(frameMs(engine));
  }
  const eng::FrameSample& last = engine.profile().last();
  std::printf("editor frame parts: behaviours %.2f, render %.2f, gpu %.2f, ui %.2f ms; %d draws\n", last.part(eng::FramePart::Behaviours),
              last.part(eng::FramePart::RenderSubmit), last.part(eng::FramePart::GpuWait), last.part(eng::FramePart::Ui), last.drawCalls);
  std::printf("editor course: %zu pieces, %.0f m; frame without changes %.2f ms, frame with a change %.2f ms\n",
              s.document().pieceCount(), length, median(quiet), median(changeFrame));
  const double r = median(rebuild);
  std::printf("%-52s %9.2f ms  budget <= %7.2f ms  %s\n", "editor: a change to the first piece, 3 km or more", r, kRebuildBudgetMs,
              r <= kRebuildBudgetMs ? "ok" : "OVER BUDGET");

  // CHECK in the background: the frames while the proof runs.
  engine.currentScene()->find("EditorScreen")->get<EditorScreen>()->OnCheck();
  std::vector<double> checking;
  for (int f = 0; f < 2000 && s.proof().running(); ++f) checking.push_back(frameMs(engine));
  const bool ran = !checking.empty();
  s.proof().cancel();
  if (!ran) {
    std::printf("editor: CHECK did not start (%s); frame while checking not measured\n", s.proof().error().c_str());
    return 1;
  }
  const double c = median(checking);
  std::printf("%-52s %9.2f ms  budget <= %7.2f ms  %s\n", "editor frame while CHECK runs (median)", c, kFrameBudgetMs,
              c <= kFrameBudgetMs ? "ok" : "OVER BUDGET");
  std::filesystem::remove_all(folder);
  return 0;
}
