/*
 * Renders the scene into an offscreen colour and depth pair, then copies the colour to the screen
 * with linear filtering. A caller sizes the target with scaledSize, calls begin, draws, and calls
 * finish, which reads the size that begin stored. Storage is rebuilt when the size changes, and
 * once the driver has refused a target every later begin returns false at once.
 */
#include "engine/render/ScaledSceneTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

Vec2 ScaledSceneTarget::scaledSize(Vec2 framebuffer, float scale) {
  // A scale that is NaN or infinite counts as 1. For 1920x1080, 0.5 gives 960x540, while 0.1 is
  // raised to 0.25 and gives 480x270.
  const float s = std::isfinite(scale) ? std::clamp(scale, kMinScale, 1.0f) : 1.0f;
  // At least one pixel each way, so a minimised window never asks for empty storage.
  return glm::max(glm::round(framebuffer * s), Vec2(1));
}

bool ScaledSceneTarget::begin(Vec2 size, const Vec4& clearColor) {
  if (broken_) return false;
  if (!framebuffer_ || size != size_) {
    GLuint names[2] = {0, 0}, fb = 0;
    glGenFramebuffers(1, &fb);
    glGenRenderbuffers(2, names);
    framebuffer_ = GlFramebuffer(fb);
    color_ = GlRenderbuffer(names[0]);
    depth_ = GlRenderbuffer(names[1]);
    glBindRenderbuffer(GL_RENDERBUFFER, color_.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, GLsizei(size.x), GLsizei(size.y));
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, GLsizei(size.x), GLsizei(size.y));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      logWarning("ScaledSceneTarget: the driver refuses an offscreen target; drawing at full resolution");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      framebuffer_.reset();
      broken_ = true;
      return false;
    }
    size_ = size;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
  // glClear obeys both the scissor box and the depth mask, so either one left over from earlier
  // drawing would leave parts uncleared.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return true;
}

void ScaledSceneTarget::finish(Vec2 framebuffer) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.get());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The scissor box also clips blits, and the last camera's box would cut the picture.
  glDisable(GL_SCISSOR_TEST);
  // Linear filtering is allowed for colour alone, so the scene's depth does not reach the screen.
  glBlitFramebuffer(0, 0, GLint(size_.x), GLint(size_.y), 0, 0, GLint(framebuffer.x), GLint(framebuffer.y),
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, GLsizei(framebuffer.x), GLsizei(framebuffer.y));
}

}  // namespace eng
