// Window events into the engine's input, and the frame's drawing order.
#include "engine/render/WindowPlatform.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/image/ImageCodec.h"
#include "engine/render/ScreenOverlays.h"
#include "engine/render/SdlKeys.h"

namespace eng {

// Connects an SDL window and its GL context to the engine: each poll turns queued window events
// into key, pointer, scroll and text input, and each frame draws the scene, then the overlays, and
// saves requested pictures before the swap. The drawable's size is kept in size_ and passed on as
// the app's screen size, whose height also flips pointer positions. Creation makes the context
// first, since the renderer is built on it, and stops with nullptr when either fails. Captures
// share drawAll with normal frames but mark the drawing as a replay.
std::unique_ptr<WindowPlatform> WindowPlatform::create(Engine& engine, const WindowDef& def, std::string* error) {
  auto context = GlContext::create(def, error);
  if (!context) return nullptr;
  auto renderer = Renderer::create(context->gles(), error);
  if (!renderer) return nullptr;
  std::unique_ptr<WindowPlatform> p(new WindowPlatform());
  p->context_ = std::move(context);
  p->renderer_ = std::move(renderer);
  p->size_ = p->context_->drawableSize();
  engine.app().setScreenSize(int(p->size_.x), int(p->size_.y));
  return p;
}

WindowPlatform::~WindowPlatform() {
  // GL objects go while their context is still there.
  if (context_) context_->makeCurrent();
  // Reset by hand while the context is current; context_ itself goes afterwards, with the other
  // members.
  renderer_.reset();
}

// Scales by drawable pixels per window unit: with an 800x600 window on a 1600x1200 drawable, (100,
// 50) becomes (200, 1100). A window side of zero uses scale 1 instead of dividing by it.
Vec2 WindowPlatform::toPixels(Engine& engine, float wx, float wy) const {
  const Vec2 win = context_->windowSize(), px = context_->drawableSize();
  const float sx = win.x > 0 ? px.x / win.x : 1, sy = win.y > 0 ? px.y / win.y : 1;
  // Window coordinates start top-left; the engine's pointer coordinates start bottom-left.
  return {wx * sx, float(engine.app().screenHeight()) - wy * sy};
}

void WindowPlatform::takeDrawableSize(Engine& engine) {
  size_ = context_->drawableSize();
  engine.app().setScreenSize(int(size_.x), int(size_.y));
}

void WindowPlatform::releaseEverything(Engine& engine) {
  Input& in = engine.input();
  for (int k = 0; k < int(Key::Count); ++k) in.setKey(static_cast<Key>(k), false);
  // Copied first, so the Up events sent from the loop cannot disturb the list being walked.
  const std::vector<Input::Touch> held = in.touches();
  for (const Input::Touch& t : held) in.pointer(PointerEvent::Type::Up, t.id, t.position);
  // With the finger entries and the mouse flag gone, a later move or release of something held
  // through the focus loss is ignored instead of ending the same press twice.
  fingers_.clear();
  mouseDown_ = false;
}

void WindowPlatform::pollEvents(Engine& engine) {
  Input& in = engine.input();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        engine.quit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
          // Taken from the event, not asked for each frame: the drawable can report a new size before
          // its surface has one, and drawing to that size would leave part of the screen black.
          takeDrawableSize(engine);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Keys and fingers let go while another window has the focus would otherwise stay held.
          releaseEverything(engine);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // The system's auto-repeat is dropped, so a held key is reported down once.
        if (e.key.repeat) break;
        if (auto key = keyFromSdl(e.key.keysym.sym)) in.setKey(*key, e.type == SDL_KEYDOWN);
        break;
      case SDL_MOUSEBUTTONDOWN:
        // SDL also reports touches as mouse events under this id. The finger cases already handle
        // them, so taking them here would count one touch as two pointers.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouseDown_ = true;
        in.pointer(PointerEvent::Type::Down, 0, toPixels(engine, float(e.button.x), float(e.button.y)));
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        in.pointer(PointerEvent::Type::Move, 0, toPixels(engine, float(e.motion.x), float(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        // A release counts only after a press taken here; losing the focus may already have sent
        // the Up.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
        mouseDown_ = false;
        in.pointer(PointerEvent::Type::Up, 0, toPixels(engine, float(e.button.x), float(e.button.y)));
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // A flipped wheel reports the opposite sign, so it is negated: -1 becomes 1.
        in.addScroll(float(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
        break;
      case SDL_TEXTINPUT:
        in.addTypedText(e.text.text);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const Vec2 win = context_->windowSize();
        // Finger positions are fractions of the window, so 0.5 on a window 800 wide is 400 before
        // the conversion to pixels.
        const Vec2 pos = toPixels(engine, e.tfinger.x * win.x, e.tfinger.y * win.y);
        const long long key = (long long)e.tfinger.fingerId;
        auto it = fingers_.find(key);
        if (e.type == SDL_FINGERDOWN) {
          // Fingers get small ids from 1, as 0 is the mouse. An id is not reused while another
          // finger is down: if 1 lifts while 2 stays, the next finger is 3.
          if (it == fingers_.end()) it = fingers_.emplace(key, nextFinger_++).first;
          in.pointer(PointerEvent::Type::Down, it->second, pos);
        } else if (it != fingers_.end()) {
          in.pointer(e.type == SDL_FINGERUP ? PointerEvent::Type::Up : PointerEvent::Type::Move, it->second, pos);
          // Erased only after the Up has been sent, because that call reads the id through the
          // iterator.
          if (e.type == SDL_FINGERUP) fingers_.erase(it);
        }
        if (fingers_.empty()) nextFinger_ = 1;
        break;
      }
      default:
        break;
    }
  }
}

void WindowPlatform::drawAll(Engine& engine, Scene& scene, bool replay) {
  FrameProfile& profile = engine.profile();
  {
    auto submit = profile.measure(FramePart::RenderSubmit);
    renderer_->beginFrame(size_);
    renderer_->drawScene(scene);
  }
  {
    auto ui = profile.measure(FramePart::Ui);
    // Without the overlays module the scene's GUI is called directly, but not in a replay, so a
    // capture does not run it a second time.
    if (ScreenOverlays* overlays = engine.findModule<ScreenOverlays>()) overlays->draw(*renderer_, scene, replay);
    else if (!replay) scene.gui();
  }
  renderer_->endFrame();
  // A replay leaves the counts of the last normal frame in place.
  if (!replay) profile.setDrawCounts(renderer_->lastFrame().drawCalls, renderer_->lastFrame().triangles);
}

void WindowPlatform::renderFrame(Engine& engine, Scene& scene) {
  Input& in = engine.input();
  // The switch waits until the window has its new size, so that this frame, and a picture taken of it or
  // after it (a script that ends on F11), already has that size instead of the old one.
  if (in.getKeyDown(Key::F11) && !context_->offscreen() && context_->setFullscreen(!context_->fullscreen()))
    takeDrawableSize(engine);
  // Queued before drawing, so the picture shows the very frame in which F12 went down.
  if (in.getKeyDown(Key::F12)) requestScreenshot(screenshotPath(engine.app().persistentDataPath()));
  drawAll(engine, scene, false);
  if (!pendingShots_.empty()) {
    // Read once, before the swap, and shared by every queued file.
    const std::vector<std::uint8_t> pixels = renderer_->readPixels();
    const Vec2 fb = renderer_->framebufferSize();
    for (const auto& file : pendingShots_)
      if (writePng(file, int(fb.x), int(fb.y), pixels)) logInfo("screenshot: " + file.string());
    // Cleared even when a write failed, so a bad path is not tried again each frame.
    pendingShots_.clear();
  }
  auto wait = engine.profile().measure(FramePart::GpuWait);
  // Nothing shows an offscreen frame, so nothing would make the driver finish it: wait for it here.
  if (context_->offscreen()) renderer_->finish();
  context_->swap();
}

CapturedImage WindowPlatform::capture(Engine& engine) {
  if (Scene* scene = engine.currentScene()) {
    drawAll(engine, *scene, true);
  } else {
    // With no scene, an empty frame is still drawn, so the picture has a frame of the current size
    // to read.
    renderer_->beginFrame(size_);
    renderer_->endFrame();
  }
  CapturedImage image;
  image.width = int(renderer_->framebufferSize().x);
  image.height = int(renderer_->framebufferSize().y);
  image.rgba = renderer_->readPixels();
  return image;
}

bool WindowPlatform::writeScreenshot(Engine& engine, const std::filesystem::path& file) {
  const CapturedImage image = capture(engine);
  return writePng(file, image.width, image.height, image.rgba);
}

std::filesystem::path WindowPlatform::screenshotPath(const std::filesystem::path& folder) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::filesystem::path base = folder / ("screenshot-" + std::string(stamp) + ".png");
  // A taken name gets a number from 2 up: after X.png comes X-2.png, then X-3.png.
  for (int n = 2; std::filesystem::exists(base); ++n)
    base = folder / ("screenshot-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  return base;
}

}  // namespace eng
