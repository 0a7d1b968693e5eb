// Frame set-up and read-back.
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"

namespace eng {

namespace {
// What shows where nothing is drawn, on the screen and in the scaled scene target alike.
constexpr Vec4 kClearColor{0.07f, 0.08f, 0.1f, 1};
}  // namespace

std::unique_ptr<Renderer> Renderer::create(bool gles, std::string* error) {
  std::string log;
  auto programs = RenderPrograms::build(gles, log);
  if (!programs) {
    if (error) *error = log;
    else logError("Renderer: " + log);
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot be used here.
  return std::unique_ptr<Renderer>(new Renderer(std::move(*programs), gles));
}

Renderer::Renderer(RenderPrograms programs, bool gles)
    : programs_(std::move(programs)),
      gles_(gles),
      scene_(resources_, programs_, stats_),
      sprites_(resources_, programs_.screen, stats_),
      warmUp_(resources_, programs_) {
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  software_ = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos ||
              renderer.find("SwiftShader") != std::string::npos;
  scene_.setSoftwareCulling(software_);
  sprites_.setBeforeDraw([this] { presentScaledScene(); });
}

void Renderer::beginFrame(Vec2 size) {
  size_ = glm::max(size, Vec2(1));
  stats_ = FrameStats();
  screenCleared_ = false;
  presentPending_ = false;
  // A scene drawn smaller covers the whole screen afterwards, so the screen is not cleared for it.
  if (resolutionScale_ >= 1) clearScreen();
}

void Renderer::clearScreen() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, GLsizei(size_.x), GLsizei(size_.y));
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(kClearColor.r, kClearColor.g, kClearColor.b, kClearColor.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  screenCleared_ = true;
}

void Renderer::drawScene(Scene& scene) {
  if (resolutionScale_ < 1) {
    const Vec2 scaled = ScaledSceneTarget::scaledSize(size_, resolutionScale_);
    // A software renderer pays four times as much for blending neighbours as for repeating a pixel.
    if (scaled != size_ && scaledTarget_.begin(scaled, kClearColor, !software_)) {
      sceneSize_ = scaled;
      warmUpStep(true);
      scene_.draw(scene, scaled, (scaled.x * scaled.y) / (size_.x * size_.y));
      scaledTarget_.endScene(size_);
      // Sampling the scene makes the driver wait until it is drawn; on a software renderer that
      // stops this thread while the rasteriser's threads work. The overlays' own work (their layout,
      // their quads) goes first, and the scene is spread under them just before they draw.
      presentPending_ = true;
      screenCleared_ = true;
      return;
    }
  }
  if (!screenCleared_) clearScreen();
  sceneSize_ = size_;
  warmUpStep(false);
  scene_.draw(scene, size_);
}

void Renderer::warmUpStep(bool scaled) {
  // The pixel code depends on the target's format, so a change of target warms up again.
  if (scaled != warmedScaled_) {
    warmedScaled_ = scaled;
    warmUp_.restart();
  }
  // One program and state a frame: the first frames (the title screens) pay for them a few
  // milliseconds at a time instead of a new scene's first frame all at once.
  warmUp_.step(1);
}

void Renderer::presentScaledScene() {
  if (!presentPending_) return;
  presentPending_ = false;
  scaledTarget_.present(size_, programs_.present);
}

void Renderer::endFrame() {
  presentScaledScene();
  if (!screenCleared_) clearScreen();
  last_ = stats_;
  resources_.collectGarbage();
}

void Renderer::finish() { glFinish(); }

std::vector<std::uint8_t> Renderer::readPixels() const {
  const int w = int(size_.x), h = int(size_.y);
  std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4);
  // Rows must be packed tightly to match the buffer's size: with an alignment of 8, a 3-pixel row
  // of 12 bytes would be padded to 16 and the read would run past the end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // Blending leaves partial alpha in the framebuffer; a picture of the screen is opaque.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

}  // namespace eng
