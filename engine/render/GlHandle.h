// Owning wrappers for OpenGL object names: they move, never copy, and delete their object when dropped.
#pragma once

#include <epoxy/gl.h>

#include <utility>

namespace eng {

// Ties the life of an OpenGL object to a C++ value, with the matching delete function fixed in the
// type, so a buffer handle cannot be assigned to a texture handle. Name 0 stands for no object and
// is never deleted. Creating, resetting or destroying a non-empty handle calls OpenGL, so the
// owning context must be current.
template <void (*Delete)(GLuint)>
class GlHandle {
 public:
  GlHandle() = default;
  // Takes ownership: the name must not be deleted elsewhere or given to a second handle.
  explicit GlHandle(GLuint name) : name_(name) {}
  GlHandle(const GlHandle&) = delete;
  GlHandle& operator=(const GlHandle&) = delete;
  // The source is left at 0, so its destructor deletes nothing.
  GlHandle(GlHandle&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
  GlHandle& operator=(GlHandle&& other) noexcept {
    // Without this test, moving a handle onto itself would delete its own object.
    if (this != &other) {
      reset();
      name_ = std::exchange(other.name_, 0);
    }
    return *this;
  }
  ~GlHandle() { reset(); }

  GLuint get() const { return name_; }
  explicit operator bool() const { return name_ != 0; }
  // Clearing the name makes a second call, or the destructor afterwards, harmless.
  void reset() {
    if (name_) Delete(name_);
    name_ = 0;
  }

 private:
  GLuint name_ = 0;
};

namespace gl_delete {
// The plural GL calls take a count and an array; these wrappers give every kind the one-name
// signature the template expects.
inline void buffer(GLuint n) { glDeleteBuffers(1, &n); }
inline void vertexArray(GLuint n) { glDeleteVertexArrays(1, &n); }
inline void texture(GLuint n) { glDeleteTextures(1, &n); }
inline void framebuffer(GLuint n) { glDeleteFramebuffers(1, &n); }
inline void renderbuffer(GLuint n) { glDeleteRenderbuffers(1, &n); }
inline void program(GLuint n) { glDeleteProgram(n); }
inline void shader(GLuint n) { glDeleteShader(n); }
}  // namespace gl_delete

using GlBuffer = GlHandle<gl_delete::buffer>;
using GlVertexArray = GlHandle<gl_delete::vertexArray>;
using GlTexture = GlHandle<gl_delete::texture>;
using GlFramebuffer = GlHandle<gl_delete::framebuffer>;
using GlRenderbuffer = GlHandle<gl_delete::renderbuffer>;
using GlProgram = GlHandle<gl_delete::program>;
using GlShader = GlHandle<gl_delete::shader>;

inline GlBuffer makeBuffer() {
  GLuint n = 0;
  glGenBuffers(1, &n);
  return GlBuffer(n);
}
inline GlVertexArray makeVertexArray() {
  GLuint n = 0;
  glGenVertexArrays(1, &n);
  return GlVertexArray(n);
}
inline GlTexture makeTexture() {
  GLuint n = 0;
  glGenTextures(1, &n);
  return GlTexture(n);
}

}  // namespace eng
