/*
 * Carries the settings from the file to the window and the audio, then watches the window at the
 * end of each frame for a changed full-screen state. Loading has to come first, since it sets both
 * the values to apply and the path a later save writes to.
 */
#include "app/DesktopSettingsKeeper.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/WindowPlatform.h"

DesktopSettingsKeeper::DesktopSettingsKeeper(eng::Engine& engine) : EngineModule(engine) {}

void DesktopSettingsKeeper::load() {
  file_ = engine().app().persistentDataPath() / DesktopSettings::kFileName;
  std::vector<std::string> problems;
  settings_ = DesktopSettings::load(file_, problems);
  for (const auto& p : problems) eng::logWarning("settings: " + p);
}

void DesktopSettingsKeeper::apply(eng::WindowPlatform* window) {
  window_ = window;
  if (window_) window_->renderer().setResolutionScale(settings_.resolutionScale);
  engine().module<eng::AudioModule>().setMasterVolume(settings_.masterVolume);
}

void DesktopSettingsKeeper::endFrame() {
  // An offscreen run has no full-screen state of the player's to keep.
  if (!window_ || window_->offscreen()) return;
  keepFullscreen(window_->context().fullscreen());
}

void DesktopSettingsKeeper::keepFullscreen(bool fullscreen) {
  // Called every frame, so this test limits writing to real changes.
  if (fullscreen == settings_.fullscreen) return;
  settings_.fullscreen = fullscreen;
  if (!settings_.save(file_)) eng::logWarning("settings: cannot write " + file_.string());
}
