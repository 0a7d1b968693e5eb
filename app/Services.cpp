// Each engine layer adds its own lines here; keep one block per layer.
#include "app/Services.h"

#include <cstdio>

#include "app/DesktopSettingsKeeper.h"
#include "app/Identity.h"
#include "app/FrameStatsFile.h"
#include "app/SaveTroubleNotice.h"
#include "app/StatsOverlay.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ScriptRunner.h"
#include "engine/gui/GuiModule.h"
#include "engine/net/AddressOpener.h"
#include "engine/net/NetworkReachability.h"
#include "engine/net/WebModule.h"
#include "engine/physics/PhysicsScriptCommands.h"
#include "engine/render/DesktopInput.h"
#include "engine/render/WindowPlatform.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiScriptCommands.h"
#include "promo/AGameUtils.h"
#include "scenes/EditorSceneCommands.h"
#include "scenes/CustomCourseSlot.h"
#include "scenes/ReplayScriptCommands.h"

namespace {
// Screen: takes the --screenshot picture once the run's clock reaches --screenshot-at.
class ScreenshotTimer : public eng::EngineModule {
 public:
  using EngineModule::EngineModule;
  eng::WindowPlatform* window = nullptr;
  std::filesystem::path file;
  double at = 0;
  bool taken = false;
  void beginFrame() override {
    if (taken || !window || engine().time().realtimeSinceStartup() + 1e-9 < at) return;
    window->requestScreenshot(file);
    taken = true;
  }
};

eng::WindowPlatform* windowPlatform(eng::Engine& engine) { return dynamic_cast<eng::WindowPlatform*>(&engine.platform()); }

void installScreen(eng::Engine& engine, const Options& options, bool headless) {
  engine.module<DesktopSettingsKeeper>().load();
  // Script runs draw nothing unless a picture is asked for; plain headless runs end with one.
  const bool pictures = !headless || options.screenshot || !options.script;
  if (pictures) {
    eng::WindowDef def;
    def.title = identity::kTitle;
    def.offscreen = headless;
    def.fullscreen = engine.module<DesktopSettingsKeeper>().settings().fullscreen;
    std::string why;
    if (auto window = eng::WindowPlatform::create(engine, def, &why)) engine.setPlatform(std::move(window));
    else eng::logWarning("screen: no OpenGL context (" + why + "); running without a screen, nothing is drawn");
  }
  engine.module<DesktopSettingsKeeper>().apply(windowPlatform(engine));
  // A real window also reads game pads and lets the mouse stand in for tilt.
  if (!headless && windowPlatform(engine)) engine.module<eng::DesktopInput>();
  eng::installUi(engine);
  eng::installGui(engine);
  if (options.screenshot && options.screenshotAt > 0) {
    auto& timer = engine.module<ScreenshotTimer>();
    timer.window = windowPlatform(engine);
    timer.file = *options.screenshot;
    timer.at = options.screenshotAt;
  }
}

void finishScreen(eng::Engine& engine, const Options& options) {
  const bool headless = engine.settings().headless;
  eng::WindowPlatform* window = windowPlatform(engine);
  auto* timer = engine.findModule<ScreenshotTimer>();
  std::optional<std::filesystem::path> file;
  if (options.screenshot && !(timer && timer->taken)) file = *options.screenshot;
  else if (headless && !options.script && !options.screenshot) file = engine.app().persistentDataPath() / "last-run.png";
  if (!file) return;
  if (!window) {
    std::printf("screenshot: none written (no OpenGL context)\n");
    return;
  }
  if (window->writeScreenshot(engine, *file)) std::printf("screenshot: %s\n", std::filesystem::absolute(*file).c_str());
  else std::printf("screenshot: could not write %s\n", file->c_str());
}
}  // namespace

void installServices(eng::Engine& engine, const Options& options, bool headless) {
  // Screen: window or offscreen surface, UI canvases and events, the GUI pass, screenshots.
  installScreen(engine, options, headless);

  // Sound, motion and net. The audio output opens with the first sound; headless runs use the null output.
  engine.module<eng::AudioModule>();
  engine.module<eng::WebModule>();
  engine.module<eng::NetworkReachability>();
  // A headless run (tests, CI) records what it would open instead of starting a browser.
  if (headless) engine.module<eng::AddressOpener>().configure({.launch = false});

  // Frame statistics: the F3 readout, and --stats FILE.
  engine.module<StatsOverlay>();
  // Saving: the notice shown while progress cannot be written.
  engine.module<SaveTroubleNotice>();
  if (options.stats) engine.module<FrameStatsFile>().open(*options.stats);
  // Ads and cross-promotion: the settings, the on-device ad service with its house adverts.
  BrindleAdSdk::installPromo(engine);
}

void addScriptCommands(eng::ScriptRunner& runner) {
  // Screen: `tap NAME`, `expect text NAME TEXT`, `expect interactable NAME true|false`.
  eng::addUiScriptCommands(runner);
  // Sound, motion and net: `net offline on|off`, `expect opened ADDRESS`.
  runner.addCommand("net offline", [](eng::ScriptRunner& r, const std::vector<std::string>& a) -> std::optional<std::string> {
    if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) return "usage: net offline on|off";
    r.engine().module<eng::NetworkReachability>().setForceOffline(a[0] == "on");
    return std::nullopt;
  });
  runner.addCommand("expect opened", [](eng::ScriptRunner& r, const std::vector<std::string>& a) -> std::optional<std::string> {
    if (a.size() != 1) return "usage: expect opened ADDRESS";
    const auto opened = r.engine().module<eng::AddressOpener>().opened();
    for (const auto& address : opened)
      if (address == a[0]) return std::nullopt;
    std::string found;
    for (const auto& address : opened) found += (found.empty() ? "" : ", ") + address;
    return "expected " + a[0] + " to have been opened; opened: " + (found.empty() ? "nothing" : found);
  });
  // Physics: `place NAME X Y Z [YAW]`, `expect near NAME X Y Z RADIUS`.
  eng::addPhysicsScriptCommands(runner);
  // Replays: `replay mark NAME`, `replay seek T|NAME`, `expect replayed NAME`, `replay open FILE`, …
  addReplayScriptCommands(runner);
  // The course editor: `editor insert end loop`, `editor set 2 radius 14`, `editor save`, …
  addEditorScriptCommands(runner);
  // Player courses: `custom play FILE|NAME [PIECE]`, `custom drive FILE|NAME [PIECE] [VEHICLE]`.
  addCustomRunScriptCommands(runner);
}

void finishServices(eng::Engine& engine, const Options& options) {
  // Screen: the --screenshot picture if it is still due, or the picture that ends a plain headless run.
  finishScreen(engine, options);
  // Frame statistics: the summary closes the file.
  if (auto* stats = engine.findModule<FrameStatsFile>()) {
    const std::string summary = stats->finish();
    if (!summary.empty()) std::printf("stats: %s (%s)\n", summary.c_str(), options.stats->c_str());
  }
}
