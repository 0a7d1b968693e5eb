// SDL window and GL context creation.
#include "engine/render/GlContext.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace eng {

namespace {
// Brings up SDL video, a window and an OpenGL context as one unit that is released together.
// Creation runs in a fixed order: hints before SDL starts, context attributes before the window,
// the window before the context, and GL calls last. A step that fails undoes the earlier ones and
// reports through the caller's string or the log. The finished object then answers size questions,
// swaps buffers and switches full screen on that window.
void fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  else logError("GlContext: " + text);
}
}  // namespace

std::unique_ptr<GlContext> GlContext::create(const WindowDef& def, std::string* error) {
  if (def.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // The mouse is the first finger; SDL must not turn one into the other as well.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    fail(error, std::string("cannot start SDL video: ") + SDL_GetError());
    return nullptr;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, def.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, def.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.offscreen) flags |= SDL_WINDOW_HIDDEN;
  if (def.resizable && !def.offscreen) flags |= SDL_WINDOW_RESIZABLE;
  if (def.fullscreen && !def.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Full screen opens at the display's size and place: without a window manager nothing else would
  // give the window that size, and it would stay a corner of the screen.
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = def.width, h = def.height;
  SDL_Rect display{};
  if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) && SDL_GetDisplayBounds(0, &display) == 0 && display.w > 0 && display.h > 0) {
    x = display.x;
    y = display.y;
    w = display.w;
    h = display.h;
  }
  SDL_Window* window = SDL_CreateWindow(def.title.c_str(), x, y, w, h, flags);
  if (!window) {
    fail(error, std::string("cannot open a window: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    fail(error, std::string("cannot make an OpenGL ") + (def.gles ? "ES 3.0" : "3.3 core") + " context: " + SDL_GetError());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_GL_SetSwapInterval(def.vsync && !def.offscreen ? 1 : 0);
  std::unique_ptr<GlContext> c(new GlContext());
  c->window_ = window;
  c->context_ = context;
  c->gles_ = def.gles;
  c->offscreen_ = def.offscreen;
  c->windowedW_ = def.width;
  c->windowedH_ = def.height;
  c->windowedX_ = c->windowedY_ = int(SDL_WINDOWPOS_CENTERED);
  logInfo(std::string("GlContext: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", " +
          reinterpret_cast<const char*>(glGetString(GL_VERSION)) + (def.offscreen ? " (offscreen)" : ""));
  return c;
}

// Releases in reverse order of creation; the quit balances the one SDL_InitSubSystem call in
// create().
GlContext::~GlContext() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 GlContext::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {float(w), float(h)};
}

Vec2 GlContext::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {float(w), float(h)};
}

void GlContext::swap() { SDL_GL_SwapWindow(window_); }

// The desktop flag contains the plain fullscreen bit, so a non-zero result covers both kinds of
// full screen.
bool GlContext::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

bool GlContext::setFullscreen(bool on) {
  if (on == fullscreen()) return false;
  int beforeW = 0, beforeH = 0;
  SDL_GetWindowSize(window_, &beforeW, &beforeH);
  SDL_Rect display{};
  const int index = SDL_GetWindowDisplayIndex(window_);
  const bool bounds = SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) == 0 && display.w > 0 && display.h > 0;
  if (on && bounds) {
    // A window manager gives a full-screen window the display's size; without one only the window
    // itself can, so it covers the display before it asks.
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    windowedW_ = beforeW;
    windowedH_ = beforeH;
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
  }
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    logWarning(std::string("GlContext: cannot switch full screen: ") + SDL_GetError());
    return false;
  }
  if (!on && windowedW_ > 0 && windowedH_ > 0) {
    SDL_SetWindowSize(window_, windowedW_, windowedH_);
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    return waitForNewSize(beforeW, beforeH, windowedW_, windowedH_);
  }
  return on && bounds && waitForNewSize(beforeW, beforeH, display.w, display.h);
}

bool GlContext::waitForNewSize(int beforeW, int beforeH, int w, int h) {
  // The X server (and a window manager, if any) resize in their own time; SDL reports the new size
  // once the window has it, and until then a frame would be drawn and read at the old one. A window
  // manager may settle on another size than the one asked for (a window larger than the screen): then
  // whatever it gave is taken once the wait is over.
  constexpr Uint64 kLongestWaitMs = 250;
  const Uint64 start = SDL_GetTicks64();
  int cw = beforeW, ch = beforeH;
  while (cw != w || ch != h) {
    if (SDL_GetTicks64() - start >= kLongestWaitMs) return cw != beforeW || ch != beforeH;
    SDL_Delay(2);
    SDL_PumpEvents();
    SDL_GetWindowSize(window_, &cw, &ch);
  }
  return true;
}

void GlContext::makeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

}  // namespace eng
