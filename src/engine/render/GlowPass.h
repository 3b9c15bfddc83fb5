#pragma once
// The fire glow: an additive billboard facing the camera for every object
// with an enabled Glow, all in one draw.
#include <epoxy/gl.h>

#include <memory>
#include <vector>

#include "engine/render/FrameView.h"

namespace cueless {

class GlProgram;
class Scene;

class GlowPass {
 public:
  GlowPass();
  ~GlowPass();
  GlowPass(const GlowPass&) = delete;
  GlowPass& operator=(const GlowPass&) = delete;
  void draw(const Scene& scene, const FrameView& view, FrameStats& stats);

 private:
  struct Vertex {
    float x, y, z, u, v, r, g, b, a;
  };
  std::unique_ptr<GlProgram> program_;
  GLuint vao_ = 0, buffer_ = 0;
  std::vector<Vertex> vertices_;
};

}  // namespace cueless
