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
  // When the kind of sky changes, builds the sky's program for that kind and bakes the cube
  // maps the lit surfaces reflect (it turns and tints at the lookup). Leaves the bound
  // framebuffer and viewport as they were.
  void prepare(const SkyLook& sky);
  unsigned sharpSky() const { return cubes_[0]; }  // the sun's disc pin-sharp, the hills in
  unsigned broadSky() const { return cubes_[1]; }  // a faint sun, no hills
  // Fills what the scene left empty; depth must be cleared to the far plane. Prepares first.
  void draw(const FrameView& view, const SkyLook& sky, FrameStats& stats);

 private:
  void bake();

  std::unique_ptr<GlProgram> program_;  // for the kind baked, built with it
  unsigned vao_ = 0;
  unsigned framebuffer_ = 0;
  unsigned cubes_[2] = {0, 0};
  int bakedKind_ = -2;  // none yet
};

}  // namespace cueless
