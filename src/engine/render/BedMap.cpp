/*
 * Renders one shader pass into a fixed-size texture the object owns: the constructor makes the GL
 * objects once, the caller sets the uniforms through program(), and draw() then refills what
 * texture() hands out.
 */
#include "engine/render/BedMap.h"

#include <stdexcept>

#include "engine/render/GlProgram.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shaders.h"

namespace cueless {

BedMap::BedMap() : program_(std::make_unique<GlProgram>(shaders::kPresentVertex, shaders::bedMapFragment())) {
  texture_ = colourTexture(kWidth, kLength, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &framebuffer_);
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (!complete) throw std::runtime_error("the bed map's framebuffer is incomplete");
  glGenVertexArrays(1, &vao_);
}

BedMap::~BedMap() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

void BedMap::draw() {
  GLint framebuffer = 0, viewport[4] = {};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kWidth, kLength);
  // Nothing clears the texture first, so with blending on the new map would mix with the last one.
  // These three states stay off afterwards: a later pass that needs one must turn it on.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  program_->use();
  // It holds no attributes, but a core profile will not draw without a vertex array bound.
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

}  // namespace cueless
