#pragma once
// A linked GLSL program with its uniform locations looked up once.
#include <epoxy/gl.h>

#include <map>
#include <string>
#include <string_view>

namespace cueless {

class GlProgram {
 public:
  // Throws with the driver's log when a stage fails to compile or link.
  GlProgram(const std::string& vertexSource, const std::string& fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void use() const { glUseProgram(id_); }
  GLint uniform(std::string_view name);
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
  // Looked up by the name as given: a frame asks with no string made.
  std::map<std::string, GLint, std::less<>> uniforms_;
};

}  // namespace cueless
