#pragma once
// The procedural sky behind everything, and the sky the lit surfaces reflect.
#include <memory>

#include "engine/render/FrameView.h"

namespace cueless {

class GlProgram;
class Surface;

class SkyPass {
 public:
  SkyPass();
  ~SkyPass();
  // "sky:day", "sky:dusk" or "sky:night", turned by the float "_Rotation" (degrees).
  static SkyLook lookOf(const Surface* sky);
  static void applyTo(GlProgram& program, const SkyLook& sky);
  // Fills what the scene left empty; depth must be cleared to the far plane.
  void draw(const FrameView& view, const SkyLook& sky, FrameStats& stats);

 private:
  std::unique_ptr<GlProgram> program_;
  unsigned vao_ = 0;
};

}  // namespace cueless
