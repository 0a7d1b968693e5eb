// The frame loop. One frame, in order:
//   input polled -> modules' beginFrame -> pending starts -> physics steps (behaviours' physics-step
//   calls, then scene systems) -> frame calls -> routines and delayed calls -> late-frame calls ->
//   systems' lateFrame -> draw (with the GUI pass) -> destroyed objects removed -> store flushed ->
//   pending scene load applied -> modules' endFrame -> frame statistics closed -> modules' frameMeasured.
#include "engine/core/Engine.h"

#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Log.h"

namespace eng {

// Drives everything through step, which feeds time, input, modules, the scene and the platform in
// a fixed order and closes the profile at the end. A scene change asked for with loadScene is only
// checked and noted in pendingLoad_; step applies it after the scene's endFrame, so the old scene
// is not destroyed in the middle of its own calls. The loadSceneNow overloads and loadEmptyScene
// replace the scene at once, so they belong outside a running scene. The modules outlive each
// scene and are told before one is unloaded.
Engine::Engine(EngineSettings settings) : settings_(std::move(settings)), random_(settings_.seed) {
  time_.setFixedDeltaTime(settings_.physicsStep);
  app_.setPlatform(settings_.platform);
  app_.setDataPath(settings_.dataPath);
  app_.setPersistentDataPath(settings_.persistentDataPath);
  if (!settings_.persistentDataPath.empty()) {
    // With the error_code overload a failure is logged instead of thrown, and the store is still
    // set up afterwards.
    std::error_code ec;
    std::filesystem::create_directories(settings_.persistentDataPath, ec);
    if (ec) logError("Engine: cannot create data folder " + settings_.persistentDataPath.string() + ": " + ec.message());
    store_ = PreferencesStore(settings_.persistentDataPath / "preferences.txt", settings_.appName);
  }
  // Gives step a platform to call even when setPlatform is never used.
  platform_ = std::make_unique<HeadlessPlatform>();
}

Engine::~Engine() {
  // The modules hear of the unloading while the scene is still whole. The flush comes after it, so
  // preferences changed during the unload are still saved, and the modules are cleared last
  // because the scene may need them until then.
  if (scene_) {
    for (auto& m : modules_) m->sceneUnloading(*scene_);
    scene_->unload();
    scene_.reset();
  }
  store_.flushIfDirty();
  modules_.clear();
}

bool Engine::loadScene(std::string_view name) {
  auto index = scenes_.indexOf(name);
  if (!index) {
    logError("Engine: no scene named \"" + std::string(name) + "\"; staying in the current scene");
    return false;
  }
  // Requests are not queued: a second one in the same frame overwrites the first.
  pendingLoad_ = *index;
  return true;
}

bool Engine::loadScene(int buildIndex) {
  if (!scenes_.builder(buildIndex)) {
    logError("Engine: no scene with build index " + std::to_string(buildIndex) + "; staying in the current scene");
    return false;
  }
  pendingLoad_ = buildIndex;
  return true;
}

bool Engine::loadSceneNow(std::string_view name) {
  if (!loadScene(name)) return false;
  applyPendingLoad();
  return true;
}

bool Engine::loadSceneNow(int buildIndex) {
  if (!loadScene(buildIndex)) return false;
  applyPendingLoad();
  return true;
}

Scene& Engine::loadEmptyScene(std::string name) {
  if (scene_) {
    for (auto& m : modules_) m->sceneUnloading(*scene_);
    scene_->unload();
    scene_.reset();
  }
  // Index -1 marks a scene outside the registry. No builder and no finishBuild run here, and a
  // load already pending stays pending.
  scene_ = std::make_unique<Scene>(*this, std::move(name), -1);
  return *scene_;
}

void Engine::applyPendingLoad() {
  if (!pendingLoad_) return;
  const int index = *pendingLoad_;
  // Cleared before building, so a load that the scene's builder requests is kept for the next call
  // instead of being wiped.
  pendingLoad_.reset();
  buildScene(index);
}

void Engine::buildScene(int index) {
  if (scene_) {
    for (auto& m : modules_) m->sceneUnloading(*scene_);
    scene_->unload();
    scene_.reset();
  }
  // What the old scene freed goes back to the system; otherwise each load leaves the process a little
  // larger, the software renderer's buffers on top of it.
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  const auto start = std::chrono::steady_clock::now();
  scene_ = std::make_unique<Scene>(*this, *scenes_.nameOf(index), index);
  (*scenes_.builder(index))(*scene_);
  scene_->finishBuild();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  char took[32];
  std::snprintf(took, sizeof took, "%.1f", ms);
  logInfo("Engine: loaded scene \"" + scene_->name() + "\" in " + took + " ms");
  profile_.sceneLoaded(scene_->name(), ms);
}

void Engine::step() {
  float dt;
  const auto now = std::chrono::steady_clock::now();
  if (settings_.fixedFrameTime) {
    dt = *settings_.fixedFrameTime;
  } else {
    // The first frame has no earlier one to measure from, so it lasts 0 seconds.
    dt = firstFrame_ ? 0.0f : std::chrono::duration<float>(now - lastFrame_).count();
  }
  lastFrame_ = now;
  firstFrame_ = false;
  step(dt);
}

void Engine::step(float realSeconds) {
  time_.beginFrame(realSeconds);
  profile_.beginFrame(time_.frameCount());
  // Input edges of the previous frame are cleared by the caller feeding this frame (platform or script)
  // through Input::beginFrame; the platform polls here.
  platform_->pollEvents(*this);
  input_.updateAxes(time_.unscaledDeltaTime());
  for (auto& m : modules_) m->beginFrame();

  if (Scene* scene = scene_.get()) {
    {
      // The returned scope adds its time when it is destroyed, so the braces decide where this
      // part's measurement ends.
      auto behaviours = profile_.measure(FramePart::Behaviours);
      scene->runPendingStarts();
    }
    const int steps = time_.takeFixedSteps();
    // With 3 steps due, fixedUpdate and physicsStep alternate three times before the single
    // update; with 0 due, the frame goes straight to update.
    for (int i = 0; i < steps; ++i) {
      time_.beginFixedStep();
      {
        auto behaviours = profile_.measure(FramePart::Behaviours);
        scene->fixedUpdate();
      }
      {
        auto physics = profile_.measure(FramePart::Physics);
        scene->physicsStep(time_.fixedDeltaTime());
      }
      profile_.countPhysicsStep();
      time_.endFixedStep();
    }
    {
      auto behaviours = profile_.measure(FramePart::Behaviours);
      scene->update();
      scene->runScheduler();
      scene->lateUpdate();
      scene->lateFrame();
    }
    // The platform times its own parts: drawing, the overlays and the wait for the GPU.
    platform_->renderFrame(*this, *scene);
    scene->endFrame();
  }
  store_.flushIfDirty();
  // Runs before profile_.endFrame, so a scene load counts in this frame's time.
  applyPendingLoad();
  for (auto& m : modules_) m->endFrame();
  profile_.endFrame();
  for (auto& m : modules_) m->frameMeasured();
  // Clearing the edges here, not before polling, lets input fed between two step calls still be
  // seen by the next frame.
  input_.beginFrame();
}

void Engine::run() {
  while (!quitRequested()) step();
  shutdown();
}

void Engine::shutdown() { store_.finishSaving(); }

// Draws nothing, yet still runs the scene's GUI pass, so GUI code also executes without a window.
void HeadlessPlatform::renderFrame(Engine& engine, Scene& scene) {
  auto ui = engine.profile().measure(FramePart::Ui);
  scene.gui();
}

}  // namespace eng
