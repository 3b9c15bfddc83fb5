/*
 * Compiles a vertex and a fragment shader, links them into one program and remembers where its
 * uniforms live. Both sources get the same version header in front, then go through compile and
 * link; a failure at either step becomes an exception carrying the driver's log. Uniform lookups
 * ask the driver once per name and answer from the map after that.
 */
#include "engine/render/GlProgram.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace cueless {

namespace {

#ifdef __EMSCRIPTEN__
// WebGL2 compiles GLSL ES 3.00: the same shader texts, with the precision ES asks to be named.
constexpr const char* kVersion =
    "#version 300 es\n"
    "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
    "precision highp sampler2DArray;\nprecision highp samplerCube;\nprecision highp sampler3D;\n";
#else
// GLSL wants the version line ahead of other code, so the sources passed in must not bring their
// own.
constexpr const char* kVersion = "#version 330 core\n";
#endif

std::string infoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating null. At least one zeroed byte is kept, so an
  // absent log reads as an empty string.
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1));
  program ? glGetProgramInfoLog(object, length, nullptr, log.data())
          : glGetShaderInfoLog(object, length, nullptr, log.data());
  return log.data();
}

GLuint compile(GLenum stage, const std::string& source) {
  const GLuint shader = glCreateShader(stage);
  const std::string full = kVersion + source;
  const char* text = full.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    const std::string log = infoLog(shader, false);
    glDeleteShader(shader);
    throw std::runtime_error("shader does not compile: " + log);
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(const std::string& vertexSource, const std::string& fragmentSource) {
  const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
  const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
  id_ = glCreateProgram();
  glAttachShader(id_, vertex);
  glAttachShader(id_, fragment);
  glLinkProgram(id_);
  // Shaders attached to a program are only marked for deletion here; the driver frees them
  // together with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    const std::string log = infoLog(id_, true);
    glDeleteProgram(id_);
    throw std::runtime_error("shader program does not link: " + log);
  }
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

GLint GlProgram::uniform(std::string_view name) {
  // A name the program lacks is cached too, as -1, which the glUniform calls silently ignore.
  if (const auto it = uniforms_.find(name); it != uniforms_.end()) return it->second;
  std::string key(name);  // null-terminated for the GL
  const GLint location = glGetUniformLocation(id_, key.c_str());
  return uniforms_.emplace(std::move(key), location).first->second;
}

}  // namespace cueless
