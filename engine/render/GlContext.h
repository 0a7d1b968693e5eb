// An SDL window with an OpenGL 3.3 core (or GLES 3.0) context; offscreen windows use SDL's offscreen
// video driver and need no display.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Window;

namespace eng {

struct WindowDef {
  /// The window's title; the program names itself.
  std::string title;
  bool fullscreen = false;
  int width = 1280;
  int height = 720;
  /// No display needed: SDL's offscreen driver with a hidden window.
  bool offscreen = false;
  bool resizable = true;
  bool vsync = true;
  /// An OpenGL ES 3.0 context instead of OpenGL 3.3 core.
  bool gles = false;
};

class GlContext {
 public:
  /// nullptr when no window or context can be made: what failed goes into error when one is given,
  /// else into the log.
  static std::unique_ptr<GlContext> create(const WindowDef& def, std::string* error = nullptr);
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;
  ~GlContext();

  SDL_Window* window() const { return window_; }
  bool gles() const { return gles_; }
  bool offscreen() const { return offscreen_; }
  /// The framebuffer's size in pixels.
  Vec2 drawableSize() const;
  /// The window's size in window coordinates (differs from the drawable on high-density screens).
  Vec2 windowSize() const;
  void swap();
  bool fullscreen() const;
  /// Switches full screen and waits (a quarter of a second at most) until the window reports the size
  /// the switch gives it; true when its size changed, so that the frame and any picture can be drawn at
  /// the new size at once.
  bool setFullscreen(bool on);
  void makeCurrent();

 private:
  GlContext() = default;
  bool waitForNewSize(int beforeW, int beforeH, int w, int h);
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  bool offscreen_ = false;
  /// Where the window was before full screen, to go back there.
  int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
};

}  // namespace eng
