/*
 * Lets a scene be drawn into an offscreen colour texture and depth buffer, which one full-screen
 * triangle then spreads over the screen. The calls go in order: begin binds and clears the target,
 * endScene hands the screen back, and present samples the colour texture. Overlay work can be
 * prepared between the last two. The GL objects are kept from frame to frame and made anew when
 * the size changes; one refusal by the driver sets a flag that makes later begin calls return
 * false at once.
 */
#include "engine/render/ScaledSceneTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

namespace {
// Tells the driver that what a framebuffer holds is not needed any more, so a tiled GPU neither
// writes it out nor reads it back in; a no-op where the call is missing.
void discard(GLenum target, std::initializer_list<GLenum> attachments) {
  // The call came with desktop GL 4.3 and with GLES 3.0, so the version number alone does not
  // decide: 30 is enough on GLES but not on desktop.
  if (epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_invalidate_subdata") ||
      (epoxy_is_desktop_gl() == false && epoxy_gl_version() >= 30))
    glInvalidateFramebuffer(target, GLsizei(attachments.size()), attachments.begin());
}
}  // namespace

Vec2 ScaledSceneTarget::scaledSize(Vec2 framebuffer, float scale) {
  // A scale that is not finite counts as 1. For 1280x720, 0.5 gives 640x360, and 0.1 is raised to
  // 0.25 and gives 320x180.
  const float s = std::isfinite(scale) ? std::clamp(scale, kMinScale, 1.0f) : 1.0f;
  return glm::max(glm::round(framebuffer * s), Vec2(1));
}

bool ScaledSceneTarget::begin(Vec2 size, const Vec4& clearColor, bool smooth) {
  if (broken_) return false;
  if (!framebuffer_ || size != size_) {
    GLuint fb = 0, tex = 0, depth = 0;
    glGenFramebuffers(1, &fb);
    glGenTextures(1, &tex);
    glGenRenderbuffers(1, &depth);
    framebuffer_ = GlFramebuffer(fb);
    color_ = GlTexture(tex);
    depth_ = GlRenderbuffer(depth);
    glBindTexture(GL_TEXTURE_2D, color_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GLsizei(size.x), GLsizei(size.y), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, GLsizei(size.x), GLsizei(size.y));
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.get(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_.get());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      logWarning("ScaledSceneTarget: the driver refuses an offscreen target; drawing at full resolution");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      framebuffer_.reset();
      // Set for good, so the driver is not asked again each frame. The screen is already bound
      // again for the caller to draw straight to it.
      broken_ = true;
      return false;
    }
    size_ = size;
    // A new texture has no filter of ours yet; 0 matches neither GL_LINEAR nor GL_NEAREST, so the
    // block below sets one.
    filter_ = 0;
  }
  if (const GLint filter = smooth ? GL_LINEAR : GL_NEAREST; filter != filter_) {
    glBindTexture(GL_TEXTURE_2D, color_.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindTexture(GL_TEXTURE_2D, 0);
    filter_ = filter;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return true;
}

void ScaledSceneTarget::endScene(Vec2 framebuffer) {
  // Has to come before the screen is bound, since it acts on the framebuffer bound at the time.
  // The colour is kept for present.
  discard(GL_FRAMEBUFFER, {GL_DEPTH_ATTACHMENT});
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, GLsizei(framebuffer.x), GLsizei(framebuffer.y));
  glDisable(GL_SCISSOR_TEST);
}

void ScaledSceneTarget::present(Vec2 framebuffer, const ShaderProgram& program) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Every pixel is covered, and the overlays drawn after need no depth: the screen's old contents and
  // its depth are not wanted, which saves a tiled GPU reading them in and a software one clearing them.
  discard(GL_FRAMEBUFFER, {GL_COLOR, GL_DEPTH, GL_STENCIL});
  glViewport(0, 0, GLsizei(framebuffer.x), GLsizei(framebuffer.y));
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // Made on first use. It holds no attributes, as the triangle's corners come from the shader, but
  // a core profile still wants a vertex array bound to draw.
  if (!emptyVao_) {
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    emptyVao_ = GlVertexArray(vao);
  }
  program.use();
  program.set("uScene", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_.get());
  glBindVertexArray(emptyVao_.get());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
}

}  // namespace eng
