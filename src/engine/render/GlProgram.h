#pragma once
// A linked GLSL program with its uniform locations looked up once.
#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace cueless {

class GlProgram {
 public:
  // Throws with the driver's log when a stage fails to compile or link.
  GlProgram(const std::string& vertexSource, const std::string& fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void use() const { glUseProgram(id_); }
  GLint uniform(const std::string& name);
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace cueless
