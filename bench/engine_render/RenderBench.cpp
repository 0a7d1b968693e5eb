// Frame cost of a phone-sized test scene on the software renderer (500 meshes, about 50,000 triangles,
// 60 UI widgets and a GUI pass at 1280x720), and PNG decoding.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiModule.h"
#include "engine/image/ImageCodec.h"
#include "engine/image/Texture.h"
#include "engine/render/BasicShapes.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrackShapes.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/WindowPlatform.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiRenderer.h"

using namespace eng;

namespace {
/// A readout like the bike's: help boxes, labels in three sizes and two turned needles.
struct Readout : Behaviour {
  std::string_view typeName() const override { return "Readout"; }
  std::shared_ptr<Texture> needle = Texture::create(64, 8);
  float angle = 0;
  Readout() { needle->fill({1, 0.2f, 0.1f, 1}); }
  void update() override { angle += 90 * engine().time().deltaTime(); }
  void onGUI() override {
    const float w = float(Gui::screenWidth()), h = float(Gui::screenHeight());
    GuiStyle big = GuiStyle::label(), small = GuiStyle::label();
    big.fontSize = 40;
    small.fontSize = 14;
    Gui::setColor({0, 0, 0, 1});
    Gui::label({0.875f * w, 0.9f * h, 120, 80}, "123", big);
    Gui::label({0.76f * w, 0.88f * h, 60, 80}, "3", big);
    Gui::setColor({1, 1, 1, 1});
    for (int i = 0; i < 9; ++i) Gui::box({10, 10 + 15.0f * float(i), 320, 20}, "R - restart / RightShift+R - full restart", small);
    for (const Vec2 p : {Vec2(0.85f * w + 64, 0.8f * h + 64), Vec2(0.7f * w + 64, 0.7f * h + 64)}) {
      const Mat4 saved = Gui::matrix();
      Gui::rotateAroundPivot(angle, p);
      Gui::drawTexture({p.x, p.y - 4, 64, 8}, needle);
      Gui::setMatrix(saved);
    }
  }
};

struct BenchScene {
  int meshes = 0;
  long triangles = 0;
  int widgets = 0;
};

BenchScene buildScene(Scene& s, bool world = true, bool ui = true, bool gui = true) {
  BenchScene info;
  Object* cam = s.createObject("Camera");
  cam->setTag("MainCamera");
  cam->add<Camera>();
  cam->transform().setPosition({0, 12, -30});
  cam->transform().setEulerAngles({18, 0, 0});
  s.createObject("Sun")->add<Light>()->transform().setEulerAngles({50, -30, 0});
  std::vector<std::shared_ptr<Material>> materials;
  for (int i = 0; i < 8; ++i)
    materials.push_back(Material::create("Standard", {0.3f + 0.08f * float(i), 0.5f, 0.9f - 0.09f * float(i), 1}));
  const std::shared_ptr<Mesh> shapes[] = {makeCylinder({0.5f, 2, 24, true}), makeSphere({0.8f, 12, 8}), makeRamp(),
                                          makeBox(), makeHalfPipe({3, 0.3f, 6, 180, 20})};
  // Level pieces stand still; a few props move.
  for (int i = 0; i < (world ? 500 : 0); ++i) {
    const bool moving = i % 10 == 0;
    const auto& mesh = shapes[std::size_t(i) % std::size(shapes)];
    Object* o = s.createObject(moving ? "Prop" : "Piece");
    o->add<MeshFilter>(mesh);
    o->add<MeshRenderer>(materials[std::size_t(i) % materials.size()], !moving);
    o->transform().setPosition({float(i % 25) * 4 - 48, 0, float(i / 25) * 6});
    ++info.meshes;
    info.triangles += long(mesh->triangleCount());
  }
  if (gui) s.createObject("Readout")->add<Readout>();
  if (!ui) return info;
  Object* canvas = UiBuilder::canvas(s);
  Object* panel = UiBuilder::panel(*canvas, {.place = {{0, 0.5f}, {230, 0}, {400, 600}}});
  info.widgets = 2;
  for (int i = 0; i < 12; ++i) {
    UiBuilder::button(*panel, {.label = "LEVEL " + std::to_string(i + 1), .icon = Icon::Lock,
                               .place = {{0.5f, 1}, {0, -40 - 44.0f * float(i)}, {300, 40}}, .fontSize = 20});
    info.widgets += 3;
  }
  for (int i = 0; i < 10; ++i) {
    UiBuilder::text(*canvas, {.text = "Score " + std::to_string(i * 150), .place = {{1, 1}, {-120, -30 - 34.0f * float(i)}, {220, 30}}, .fontSize = 22});
    ++info.widgets;
  }
  for (int i = 0; i < 4; ++i) {
    UiBuilder::slider(*canvas, {.place = {{0.5f, 0}, {0, 40 + 40.0f * float(i)}, {400, 24}}, .value = 0.25f * float(i)});
    info.widgets += 4;
  }
  return info;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

/// At most this share of the pixels (in %) may differ visibly between the frame as drawn and at full detail.
constexpr double kVisiblyDifferentLimit = 0.4;

/// Where the full frame's pictures go (--pictures DIR); empty: none are written.
std::string pictureFolder;

/// The frame as drawn (far members from coarse copies) against every member at full detail: how many pixels differ visibly, and both pictures when asked for.
void comparePictures(Engine& engine, WindowPlatform& window) {
  SceneRenderer& scene = window.renderer().sceneRenderer();
  if (!scene.softwareCulling()) return;
  const CapturedImage drawn = window.capture(engine);
  scene.setCoarseCopies(false);
  const CapturedImage full = window.capture(engine);
  scene.setCoarseCopies(true);
  long differ = 0;
  double sum = 0;
  for (std::size_t i = 0; i + 3 < drawn.rgba.size(); i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(int(drawn.rgba[i + std::size_t(c)]) - int(full.rgba[i + std::size_t(c)]));
      worst = std::max(worst, d);
      sum += d;
    }
    if (worst > 24) ++differ;
  }
  const double pixels = double(drawn.rgba.size() / 4);
  const double share = 100.0 * double(differ) / pixels;
  std::printf("picture check: %.3f %% of pixels differ visibly (> 24 of 255) from the full-detail frame, mean difference %.3f "
              "(limit %.2f %%: %s)\n",
              share, sum / (pixels * 3), kVisiblyDifferentLimit, share < kVisiblyDifferentLimit ? "ok" : "OVER THE LIMIT");
  if (pictureFolder.empty()) return;
  writePng(pictureFolder + "/frame-drawn.png", drawn.width, drawn.height, drawn.rgba);
  writePng(pictureFolder + "/frame-full-detail.png", full.width, full.height, full.rgba);
  std::printf("pictures: %s/frame-drawn.png, %s/frame-full-detail.png\n", pictureFolder.c_str(), pictureFolder.c_str());
}

void reportFrame(bool world = true, bool ui = true, bool gui = true) {
  Engine engine;
  Log::instance().setConsoleLevel(LogLevel::Error);
  WindowDef def;
  def.offscreen = true;
  auto platform = WindowPlatform::create(engine, def);
  if (!platform) {
    std::printf("render frame: no OpenGL context; skipped\n");
    return;
  }
  WindowPlatform* window = platform.get();
  engine.setPlatform(std::move(platform));
  installUi(engine);
  installGui(engine);
  Scene& scene = engine.loadEmptyScene("Bench");
  const BenchScene info = buildScene(scene, world, ui, gui);
  scene.finishBuild();
  Transform& cam = scene.findAny("Camera")->transform();
  // Wall time is what a player sees; the main thread's CPU time is steadier on a busy machine (the
  // software renderer's vertex work runs there, its pixel work on worker threads).
  // The whole process's CPU time adds the pixel work of the worker threads: what the frame costs the
  // machine, steadier than wall time when others load it.
  auto cpuMs = [](clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
  };
  std::vector<double> ms, cpu, all;
  for (int i = 0; i < 220; ++i) {
    // The camera sways, so culling has work to do each frame.
    cam.setPosition({std::sin(float(i) * 0.03f) * 8, 12, -30});
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = cpuMs(CLOCK_THREAD_CPUTIME_ID), p0 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    engine.step(1.0f / 60);
    glFinish();
    const double c1 = cpuMs(CLOCK_THREAD_CPUTIME_ID), p1 = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
    const auto t1 = std::chrono::steady_clock::now();
    if (i >= 20) {
      ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      cpu.push_back(c1 - c0);
      all.push_back(p1 - p0);
    }
  }
  const FrameStats stats = window->renderer().lastFrame();
  std::printf("render frame 1280x720, %d meshes (%ld triangles), %d UI widgets, %s GUI pass: median %.2f ms "
              "(main thread %.2f ms, all threads %.2f ms of CPU), draw calls %d, triangles drawn %ld\n",
              info.meshes, info.triangles, info.widgets, gui ? "with" : "no", median(ms), median(cpu), median(all), stats.drawCalls,
              stats.triangles);
  if (world && ui && gui) {
    std::printf("%-44s %10.2f ms   budget <=     8.00 ms   %s\n", "500-mesh frame, software renderer (median)", median(ms),
                median(ms) <= 8 ? "ok" : "OVER BUDGET");
    comparePictures(engine, *window);
  }
}

std::vector<std::uint8_t> samplePng() {
  std::vector<std::uint8_t> rgba(512 * 512 * 4);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      std::uint8_t* p = &rgba[(std::size_t(y) * 512 + std::size_t(x)) * 4];
      p[0] = std::uint8_t(x / 2);
      p[1] = std::uint8_t(y / 2);
      p[2] = std::uint8_t((x * 7 + y * 13) & 0xff);  // some detail, so the file does not compress to nothing
      p[3] = 255;
    }
  return encodePng(512, 512, rgba);
}

void BM_DecodePng512(benchmark::State& state) {
  const auto png = samplePng();
  Texture t(512, 512, TextureFormat::DXT1);
  for (auto _ : state) benchmark::DoNotOptimize(t.loadImage(png));
  state.counters["file_kB"] = double(png.size()) / 1024;
}
BENCHMARK(BM_DecodePng512)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--pictures") pictureFolder = argv[i + 1];
  reportFrame();
  // The parts on their own, to see where the time goes.
  reportFrame(false, false, false);
  reportFrame(true, false, false);
  reportFrame(false, true, false);
  reportFrame(false, false, true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
