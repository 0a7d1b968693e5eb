// Shader compilation and uniform lookup.
#include "engine/render/ShaderProgram.h"

namespace eng {

namespace {
// Compiles a vertex and a fragment body behind a common header, links them, and caches uniform
// locations by name. An empty GlShader marks a failed compile, and build() returns a program only
// when both compiles and the link succeed. The set() overloads go through location(), and
// glUniform calls write to the program in use, so use() has to come first.
GlShader compile(GLenum type, const std::string& source, std::string& log) {
  GlShader shader(glCreateShader(type));
  const char* text = source.c_str();
  glShaderSource(shader.get(), 1, &text, nullptr);
  glCompileShader(shader.get());
  GLint ok = 0;
  glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetShaderiv(shader.get(), GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminating null and can be 0; the buffer keeps at least one byte
    // either way.
    std::string message(std::size_t(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader.get(), length, nullptr, message.data());
    log += (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + message;
    return GlShader();
  }
  return shader;
}
}  // namespace

std::string ShaderProgram::header(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

std::optional<ShaderProgram> ShaderProgram::build(std::string_view name, std::string_view vertexBody,
                                                  std::string_view fragmentBody, bool gles, std::string& log) {
  const std::string head = header(gles);
  std::string errors;
  GlShader vs = compile(GL_VERTEX_SHADER, head + std::string(vertexBody), errors);
  GlShader fs = compile(GL_FRAGMENT_SHADER, head + std::string(fragmentBody), errors);
  // Tested only after both compiles, so that one log can carry the errors of both stages.
  if (!vs || !fs) {
    log = "shader \"" + std::string(name) + "\": " + errors;
    return std::nullopt;
  }
  ShaderProgram p;
  p.program_ = GlProgram(glCreateProgram());
  glAttachShader(p.program_.get(), vs.get());
  glAttachShader(p.program_.get(), fs.get());
  glLinkProgram(p.program_.get());
  GLint ok = 0;
  glGetProgramiv(p.program_.get(), GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(p.program_.get(), GL_INFO_LOG_LENGTH, &length);
    std::string message(std::size_t(std::max(length, 1)), '\0');
    glGetProgramInfoLog(p.program_.get(), length, nullptr, message.data());
    log = "shader \"" + std::string(name) + "\": link: " + message;
    return std::nullopt;
  }
  // A linked program no longer needs its shaders, but while they stay attached GL would put off
  // deleting them.
  glDetachShader(p.program_.get(), vs.get());
  glDetachShader(p.program_.get(), fs.get());
  return p;
}

GLint ShaderProgram::location(const char* uniform) const {
  for (const auto& [n, loc] : locations_)
    if (n == uniform) return loc;
  const GLint loc = glGetUniformLocation(program_.get(), uniform);
  // The -1 of a uniform the program lacks is cached as well, and glUniform calls ignore that
  // location.
  locations_.emplace_back(uniform, loc);
  return loc;
}

}  // namespace eng
