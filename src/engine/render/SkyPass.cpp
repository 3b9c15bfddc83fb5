#include "engine/render/SkyPass.h"

#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "core/Render.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Shaders.h"

namespace cueless {

namespace {

int kindOf(const std::string& texture) {
  if (texture == "sky:day") return 0;
  if (texture == "sky:dusk") return 1;
  if (texture == "sky:night") return 2;
  return 0;
}

}  // namespace

SkyPass::SkyPass() : program_(std::make_unique<GlProgram>(shaders::kSkyVertex, shaders::kSkyFragment)) {
  glGenVertexArrays(1, &vao_);
}

SkyPass::~SkyPass() { glDeleteVertexArrays(1, &vao_); }

SkyLook SkyPass::lookOf(const Surface* sky) {
  if (!sky) return {};
  const Rgba c = sky->colour();
  return {kindOf(sky->texture), glm::radians(sky->getFloat("_Rotation")), Vec3(c.r, c.g, c.b)};
}

void SkyPass::applyTo(GlProgram& program, const SkyLook& sky) {
  glUniform1i(program.uniform("uSkyKind"), sky.kind);
  glUniform1f(program.uniform("uSkyRotation"), sky.rotation);
  glUniform3fv(program.uniform("uSkyTint"), 1, glm::value_ptr(sky.tint));
}

void SkyPass::draw(const FrameView& view, const SkyLook& sky, FrameStats& stats) {
  program_->use();
  applyTo(*program_, sky);
  const glm::mat4 inverse = glm::inverse(view.viewProjection);
  glUniformMatrix4fv(program_->uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(program_->uniform("uCameraPosition"), 1, glm::value_ptr(view.cameraPosition));
  glEnable(GL_DEPTH_TEST);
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
