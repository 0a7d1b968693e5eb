// The engine: owns time, input, the store, the scene list and the current scene, and runs the frame loop.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AppFacilities.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EngineModule.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Input.h"
#include "engine/core/Platform.h"
#include "engine/core/PreferencesStore.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/Time.h"

namespace eng {

struct EngineSettings {
  bool headless = true;
  /// When set, every frame lasts exactly this long (deterministic runs).
  std::optional<float> fixedFrameTime;
  float physicsStep = 0.02f;
  /// Empty: keep the store in memory only (tests).
  std::filesystem::path persistentDataPath;
  /// The program's short name; it heads the store file, so one program never reads another's.
  std::string appName = "app";
  std::filesystem::path dataPath;
  std::uint64_t seed = 1;
  std::string platform = "desktop";
};

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  Time& time() { return time_; }
  /// What the last frame cost, part by part.
  FrameProfile& profile() { return profile_; }
  Input& input() { return input_; }
  PreferencesStore& store() { return store_; }
  Random& random() { return random_; }
  AppFacilities& app() { return app_; }
  SceneRegistry& scenes() { return scenes_; }
  const EngineSettings& settings() const { return settings_; }
  Scene* currentScene() { return scene_.get(); }

  /// The global listener volume (0..1), applied by the audio module.
  float listenerVolume() const { return listenerVolume_; }
  void setListenerVolume(float v) { listenerVolume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }

  /// Replaces the current scene at the end of this frame; an unknown scene is logged and ignored.
  bool loadScene(std::string_view name);
  bool loadScene(int buildIndex);
  /// Loads at once (program start, tests).
  bool loadSceneNow(std::string_view name);
  bool loadSceneNow(int buildIndex);
  /// Builds an unlisted scene in place of the current one (tests, demos).
  Scene& loadEmptyScene(std::string name = "Untitled");

  void quit() { app_.quit(); }
  bool quitRequested() const { return app_.quitRequested(); }

  /// Runs one frame; the frame's real length is measured unless a fixed frame time is set.
  void step();
  /// Runs one frame of exactly this many real seconds.
  void step(float realSeconds);
  /// Runs frames until quit.
  void run();
  /// Saves the store (program end).
  void shutdown();

  void setPlatform(std::unique_ptr<Platform> platform) { platform_ = std::move(platform); }
  Platform& platform() { return *platform_; }

  /// The engine's module of type T, made on first use.
  template <class T>
  T& module() {
    for (auto& m : modules_)
      if (auto* t = dynamic_cast<T*>(m.get())) return *t;
    modules_.push_back(std::make_unique<T>(*this));
    return static_cast<T&>(*modules_.back());
  }
  template <class T>
  T* findModule() const {
    for (auto& m : modules_)
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    return nullptr;
  }

 private:
  void applyPendingLoad();
  void buildScene(int index);

  EngineSettings settings_;
  Time time_;
  FrameProfile profile_;
  Input input_;
  PreferencesStore store_;
  Random random_;
  AppFacilities app_;
  SceneRegistry scenes_;
  std::unique_ptr<Platform> platform_;
  std::vector<std::unique_ptr<EngineModule>> modules_;
  std::unique_ptr<Scene> scene_;
  std::optional<int> pendingLoad_;
  float listenerVolume_ = 1;
  std::chrono::steady_clock::time_point lastFrame_;
  bool firstFrame_ = true;
};

}  // namespace eng
