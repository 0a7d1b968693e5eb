// A linked GLSL program built from shader bodies that compile both as GLSL 3.30 and as GLSL ES 3.00.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GlHandle.h"

namespace eng {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(ShaderProgram&&) noexcept = default;
  ShaderProgram& operator=(ShaderProgram&&) noexcept = default;

  /// The bodies get the version line and precision of the context put in front. On failure the log
  /// holds the compiler's message, with the program's name.
  static std::optional<ShaderProgram> build(std::string_view name, std::string_view vertexBody,
                                            std::string_view fragmentBody, bool gles, std::string& log);
  /// The line put in front of every shader body.
  static std::string header(bool gles);

  void use() const { glUseProgram(program_.get()); }
  GLuint id() const { return program_.get(); }
  GLint location(const char* uniform) const;
  void set(const char* u, int v) const { glUniform1i(location(u), v); }
  void set(const char* u, float v) const { glUniform1f(location(u), v); }
  void set(const char* u, const Vec2& v) const { glUniform2f(location(u), v.x, v.y); }
  void set(const char* u, const Vec3& v) const { glUniform3f(location(u), v.x, v.y, v.z); }
  void set(const char* u, const Vec4& v) const { glUniform4f(location(u), v.x, v.y, v.z, v.w); }
  void set(const char* u, const Mat4& m) const { glUniformMatrix4fv(location(u), 1, GL_FALSE, &m[0][0]); }
  void set(const char* u, const glm::mat3& m) const { glUniformMatrix3fv(location(u), 1, GL_FALSE, &m[0][0]); }

 private:
  GlProgram program_;
  mutable std::vector<std::pair<std::string, GLint>> locations_;
};

}  // namespace eng
