// Applies the desktop settings at start and writes them back when the player changes one in play
// (F11 switches full screen).
#pragma once

#include <filesystem>

#include "app/DesktopSettings.h"
#include "engine/core/EngineModule.h"

namespace eng {
class WindowPlatform;
}

class DesktopSettingsKeeper : public eng::EngineModule {
 public:
  explicit DesktopSettingsKeeper(eng::Engine& engine);
  /// Reads settings.ini from the player's data folder; problems go to the log.
  void load();
  const DesktopSettings& settings() const { return settings_; }
  /// Resolution and volume onto the window and the audio; the full-screen flag is read at window creation.
  void apply(eng::WindowPlatform* window);
  void endFrame() override;
  /// Keeps the window's full-screen state: written to the file when it differs from the kept one.
  void keepFullscreen(bool fullscreen);

 private:
  std::filesystem::path file_;
  DesktopSettings settings_;
  eng::WindowPlatform* window_ = nullptr;
};
