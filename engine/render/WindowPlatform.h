// The platform with a screen: a window (or an offscreen surface) that feeds input to the engine and
// draws each frame: the 3D world, the overlays (UI, GUI), then pictures asked for.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"

namespace eng {

struct CapturedImage {
  int width = 0, height = 0;
  /// RGBA, bottom row first.
  std::vector<std::uint8_t> rgba;
};

class WindowPlatform : public Platform {
 public:
  /// nullptr when no GL context or no shaders could be made; the reason goes into error when one is
  /// given, else into the log.
  static std::unique_ptr<WindowPlatform> create(Engine& engine, const WindowDef& def, std::string* error = nullptr);
  ~WindowPlatform() override;

  void pollEvents(Engine& engine) override;
  void renderFrame(Engine& engine, Scene& scene) override;

  /// Writes a PNG of the next drawn frame.
  void requestScreenshot(std::filesystem::path file) { pendingShots_.push_back(std::move(file)); }
  /// Draws the current scene again (the GUI as it was last drawn, without calling behaviours) and
  /// returns the picture.
  CapturedImage capture(Engine& engine);
  /// capture() written to a PNG file; false (logged) on failure.
  bool writeScreenshot(Engine& engine, const std::filesystem::path& file);
  /// A new file name in the player's data folder for an F12 picture.
  static std::filesystem::path screenshotPath(const std::filesystem::path& folder);

  Renderer& renderer() { return *renderer_; }
  GlContext& context() { return *context_; }
  bool offscreen() const { return context_->offscreen(); }

 private:
  WindowPlatform() = default;
  void drawAll(Engine& engine, Scene& scene, bool replay);
  void releaseEverything(Engine& engine);
  /// The drawable's size becomes the frame's and the app's screen size.
  void takeDrawableSize(Engine& engine);
  Vec2 toPixels(Engine& engine, float windowX, float windowY) const;
  std::unique_ptr<GlContext> context_;
  std::unique_ptr<Renderer> renderer_;
  std::vector<std::filesystem::path> pendingShots_;
  std::map<long long, int> fingers_;
  int nextFinger_ = 1;
  Vec2 size_{1, 1};
  bool mouseDown_ = false;
};

}  // namespace eng
