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
  // SDL picks its video driver while the subsystem starts, so this hint must be set before then.
  if (def.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // The mouse is the first finger; SDL must not turn one into the other as well.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    fail(error, std::string("cannot start SDL video: ") + SDL_GetError());
    return nullptr;
  }
  // These attributes apply to windows and contexts created afterwards; setting them later would
  // not change this one.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, def.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, def.gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  // High-density drawing is allowed, so the drawable can have more pixels than the window has
  // units.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.offscreen) flags |= SDL_WINDOW_HIDDEN;
  if (def.resizable && !def.offscreen) flags |= SDL_WINDOW_RESIZABLE;
  if (def.fullscreen && !def.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.width,
                                        def.height, flags);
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
  // The interval belongs to the current context, which SDL_GL_CreateContext has just made this
  // one. Offscreen windows do not wait for a display refresh.
  SDL_GL_SetSwapInterval(def.vsync && !def.offscreen ? 1 : 0);
  // The object is built only once everything exists, because its destructor always quits the video
  // subsystem; the failure paths above clean up by hand.
  std::unique_ptr<GlContext> c(new GlContext());
  c->window_ = window;
  c->context_ = context;
  c->gles_ = def.gles;
  c->offscreen_ = def.offscreen;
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

// A refusal only logs a warning; fullscreen() tells which mode the window is really in.
void GlContext::setFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    logWarning(std::string("GlContext: cannot switch full screen: ") + SDL_GetError());
}

void GlContext::makeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

}  // namespace eng
