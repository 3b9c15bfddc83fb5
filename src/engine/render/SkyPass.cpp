/*
 * Draws the sky behind the scene and bakes it into two cube maps for reflections, using one
 * program for both jobs. lookOf turns a surface into a kind, a rotation and a tint. prepare
 * rebuilds the program and both maps only when the kind differs from the last one baked, since
 * rotation and tint are mere uniforms set by applyTo. draw calls prepare itself, then fills the
 * screen at the far plane, so it belongs after the geometry that is to hide the sky.
 */
#include "engine/render/SkyPass.h"

#include <epoxy/gl.h>

#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "core/Render.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Shaders.h"
#include "engine/render/ShadingConstants.h"

namespace cueless {

namespace {

// Any other name, an empty one included, gives the day sky.
int kindOf(const std::string& texture) {
  if (texture == "sky:dusk") return shading::kDuskSky;
  if (texture == "sky:night") return shading::kNightSky;
  return shading::kDaySky;
}

// Small: a reflection shrinks the sky, and the bake costs about a tenth of a frame's pixels.
constexpr int kCubeSize = 128;
constexpr float kSunOf[2] = {1.0f, 0.04f};  // the sharp map's sun, the broad one's

GLuint cubeTexture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_CUBE_MAP, id);
  for (int face = 0; face < 6; ++face)
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, kCubeSize, kCubeSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter wants mipmaps; with level 0 alone the texture would be incomplete
  // without this.
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

// Takes the sky pass's screen corners (x, y at the far plane) to the directions a cube
// face's texels stand for, in GL's order of faces.
glm::mat4 faceMatrix(int face) {
  struct Axes {
    Vec3 across, up, out;
  };
  // A corner (x, y, 1) becomes x * across + y * up + out: on face 0 the corner (1, 1) gives (1,
  // -1, -1).
  static const Axes kFaces[6] = {
      {{0, 0, -1}, {0, -1, 0}, {1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {-1, 0, 0}},
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
      {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, -1}},
  };
  const Axes& a = kFaces[face];
  return {glm::vec4(a.across, 0), glm::vec4(a.up, 0), glm::vec4(a.out, 0), glm::vec4(0, 0, 0, 1)};
}

}  // namespace

SkyPass::SkyPass() {
  // It carries no attributes, as the vertex shader makes the triangle by itself, but a core
  // profile still needs a vertex array bound to draw.
  glGenVertexArrays(1, &vao_);
  glGenFramebuffers(1, &framebuffer_);
  for (GLuint& cube : cubes_) cube = cubeTexture();
#ifndef __EMSCRIPTEN__  // ES samples across a cube's faces always
  glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
#endif
}

SkyPass::~SkyPass() {
  glDeleteTextures(2, cubes_);
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteVertexArrays(1, &vao_);
}

void SkyPass::prepare(const SkyLook& sky) {
  // bakedKind_ starts at -2, which is no SkyKind, so the first call gets past this and builds
  // program_.
  if (sky.kind == bakedKind_) return;
  GLint framebuffer = 0, viewport[4] = {};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_VIEWPORT, viewport);
  program_ = std::make_unique<GlProgram>(shaders::kSkyVertex, shaders::skyFragment(sky.kind));
  bake();
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  bakedKind_ = sky.kind;
}

void SkyPass::bake() {
  // The uniforms set here stay in the shared program, so draw has to set every one of them again.
  program_->use();
  applyTo(*program_, {});  // unturned, untinted
  glUniform3f(program_->uniform("uCameraPosition"), 0, 0, 0);
  glUniform1i(program_->uniform("uBaking"), 1);
  // These three stay off afterwards: draw sets depth testing and blending again, and whoever calls
  // prepare alone must set what it needs.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kCubeSize, kCubeSize);
  glBindVertexArray(vao_);
  for (int map = 0; map < 2; ++map) {
    glUniform1f(program_->uniform("uSun"), kSunOf[map]);
    for (int face = 0; face < 6; ++face) {
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face,
                             cubes_[map], 0);
      const glm::mat4 directions = faceMatrix(face);
      glUniformMatrix4fv(program_->uniform("uInverseViewProjection"), 1, GL_FALSE,
                         glm::value_ptr(directions));
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
  }
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
  glBindVertexArray(0);
}

SkyLook SkyPass::lookOf(const Surface* sky) {
  if (!sky) return {};
  const Rgba c = sky->colour();
  return {kindOf(sky->texture), glm::radians(sky->getFloat(kSkyRotationProperty)), Vec3(c.r, c.g, c.b)};
}

void SkyPass::applyTo(GlProgram& program, const SkyLook& sky) {
  glUniform1f(program.uniform("uSkyRotation"), sky.rotation);
  glUniform3fv(program.uniform("uSkyTint"), 1, glm::value_ptr(sky.tint));
}

void SkyPass::draw(const FrameView& view, const SkyLook& sky, FrameStats& stats) {
  prepare(sky);
  program_->use();
  applyTo(*program_, sky);
  glUniform1f(program_->uniform("uSun"), 1);
  glUniform1i(program_->uniform("uBaking"), 0);
  const glm::mat4 inverse = glm::inverse(view.viewProjection);
  glUniformMatrix4fv(program_->uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(program_->uniform("uCameraPosition"), 1, glm::value_ptr(view.cameraPosition));
  glEnable(GL_DEPTH_TEST);
  // The sky lies at the far plane, the same depth the buffer was cleared to, so GL_LESS would
  // reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  ++stats.drawCalls;
  ++stats.triangles;
}

}  // namespace cueless
