// What the program knows about where it runs: data folders, platform identity, screen, sleep, quitting.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

class AppFacilities {
 public:
  /// The player's persistent data folder ($XDG_DATA_HOME/<the program's folder name> by default).
  const std::filesystem::path& persistentDataPath() const { return persistentDataPath_; }
  void setPersistentDataPath(std::filesystem::path p) { persistentDataPath_ = std::move(p); }
  /// The shipped, read-only data folder.
  const std::filesystem::path& dataPath() const { return dataPath_; }
  void setDataPath(std::filesystem::path p) { dataPath_ = std::move(p); }

  /// "desktop" or "android"; the game branches on it where the phone behaves differently.
  const std::string& platform() const { return platform_; }
  void setPlatform(std::string p) { platform_ = std::move(p); }
  bool isAndroid() const { return platform_ == "android"; }

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void setScreenSize(int w, int h) {
    screenWidth_ = w;
    screenHeight_ = h;
  }

  /// Whether the display may dim and sleep while the game runs.
  bool displayMaySleep() const { return displayMaySleep_; }
  void setDisplayMaySleep(bool v) { displayMaySleep_ = v; }

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  /// The default persistent folder for a program's folder name: $XDG_DATA_HOME/NAME, else
  /// ~/.local/share/NAME, else ./.NAME.
  static std::filesystem::path defaultPersistentDataPath(std::string_view folderName);

 private:
  std::filesystem::path persistentDataPath_;
  std::filesystem::path dataPath_;
  std::string platform_ = "desktop";
  int screenWidth_ = 1280, screenHeight_ = 720;
  bool displayMaySleep_ = true;
  bool quitRequested_ = false;
};

}  // namespace eng
