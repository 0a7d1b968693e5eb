#include "engine/render/ScaledSceneTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

Vec2 ScaledSceneTarget::scaledSize(Vec2 framebuffer, float scale) {
  const float s = std::isfinite(scale) ? std::clamp(scale, kMinScale, 1.0f) : 1.0f;
  return glm::max(glm::round(framebuffer * s), Vec2(1));
}

bool ScaledSceneTarget::begin(Vec2 size, const Vec4& clearColor) {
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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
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
      broken_ = true;
      return false;
    }
    size_ = size;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  glViewport(0, 0, GLsizei(size.x), GLsizei(size.y));
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return true;
}

void ScaledSceneTarget::finish(Vec2 framebuffer, const ShaderProgram& present) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, GLsizei(framebuffer.x), GLsizei(framebuffer.y));
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  if (!emptyVao_) {
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    emptyVao_ = GlVertexArray(vao);
  }
  present.use();
  present.set("uScene", 0);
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
