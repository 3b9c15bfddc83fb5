/*
 * Collects a camera-facing quad for each live, enabled glow into one vertex list and draws the
 * list with additive blending. Positions are worked out on the CPU in world space from the
 * camera's right and up axes, so the shader needs only the view-projection matrix. The list is a
 * member so that its storage is reused from frame to frame. The pass has to follow the opaque
 * drawing, whose depth hides the glows behind it.
 */
#include "engine/render/GlowPass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "core/Scene.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Shaders.h"

namespace cueless {

GlowPass::GlowPass() : program_(std::make_unique<GlProgram>(shaders::kGlowVertex, shaders::kGlowFragment)) {
  glGenVertexArrays(1, &vao_);
  // The vertex array records the attribute layout together with the buffer bound at that moment,
  // so draw only has to bind it again.
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
}

GlowPass::~GlowPass() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

void GlowPass::draw(const Scene& scene, const FrameView& view, FrameStats& stats) {
  vertices_.clear();
  int index = 0;
  for (const SceneObject* object : scene.objects()) {
    const Glow* glow = object->glow();
    if (!glow || !glow->enabled || object->destroyed() || !object->activeInHierarchy()) continue;
    // A mirrored object has a negative scale; the absolute value keeps the size positive, and the
    // largest axis decides it.
    const Vec3 s = glm::abs(object->lossyScale());
    const float half = glow->size * 0.5f * std::max({s.x, s.y, s.z});
    // A flame's light never holds still.
    const float flicker = 0.85f + 0.1f * std::sin(view.time * 13.0f + index * 2.1f) +
                          0.05f * std::sin(view.time * 31.0f + index * 0.7f);
    ++index;
    const Vec3 c = object->position();
    const Vec3 rx = view.cameraRight * half, uy = view.cameraUp * half;
    const Rgba k = glow->colour;
    const auto corner = [&](float sx, float sy) {
      const Vec3 p = c + rx * sx + uy * sy;
      return Vertex{p.x, p.y, p.z, sx * 0.5f + 0.5f, sy * 0.5f + 0.5f, k.r, k.g, k.b, k.a * flicker};
    };
    const Vertex a = corner(-1, -1), b = corner(1, -1), d = corner(1, 1), e = corner(-1, 1);
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
  }
  if (vertices_.empty()) return;
  program_->use();
  glUniformMatrix4fv(program_->uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glEnable(GL_DEPTH_TEST);
  // Depth is tested but not written: solid things in front hide a glow, while overlapping glows
  // don't cut into each other.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Plain addition gives the same sum in any order, so the quads need no sorting by distance.
  glBlendFunc(GL_ONE, GL_ONE);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  ++stats.drawCalls;
  stats.triangles += static_cast<long long>(vertices_.size() / 3);
}

}  // namespace cueless
