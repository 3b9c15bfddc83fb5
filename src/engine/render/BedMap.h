#pragma once
// The bed's map of light: what the balls' shadows and contact darkening and the rails' shade
// leave of the light over the bed's top, drawn once a frame a texel each, so the felt, most
// of a racked frame's pixels, reads it with one lookup in place of working it out per pixel.
// It serves the scene's one bed, as the grid of casters does (ShadowCells.h).
#include <epoxy/gl.h>

#include <memory>

namespace cueless {

class GlProgram;

class BedMap {
 public:
  // Texels across the bed's box (x) and along it (z): on the standard table a ball's radius
  // spans about 7 of them and its shadow's sharpest soft edge about 5.
  static constexpr int kWidth = 256, kLength = 512;

  BedMap();
  ~BedMap();
  BedMap(const BedMap&) = delete;
  BedMap& operator=(const BedMap&) = delete;

  // Its uniforms are the mesh shader's casters, cells, light and bed (Shaders.cpp's occlusion).
  GlProgram& program() { return *program_; }
  // Redraws the map; leaves the bound framebuffer and viewport as they were.
  void draw();
  GLuint texture() const { return texture_; }

 private:
  std::unique_ptr<GlProgram> program_;
  GLuint texture_ = 0, framebuffer_ = 0, vao_ = 0;
};

}  // namespace cueless
