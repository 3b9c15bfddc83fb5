#pragma once
// The frame is drawn into a multisampled framebuffer of our own, resolved
// into a plain texture and then copied to the host's framebuffer. The
// resolved copy stays readable for screenshots after the buffers swap, and
// antialiasing does not depend on what the context offers.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace cueless {

class GlProgram;

class RenderTarget {
 public:
  RenderTarget();
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Binds the multisampled framebuffer at this size (rebuilt when it changes).
  void begin(int width, int height);
  // Resolves the samples, then draws the frame into the framebuffer that
  // was bound when begin() was called. Returns the draw calls made.
  int present();
  // The last resolved frame, rows top-down, RGB; empty before any frame.
  std::vector<std::uint8_t> readRgb() const;
  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }

 private:
  void build(int width, int height);
  void release();
  int width_ = 0, height_ = 0, samples_ = 0;
  GLint hostFramebuffer_ = 0;
  GLuint msFramebuffer_ = 0, msColour_ = 0, msDepth_ = 0;
  GLuint resolveFramebuffer_ = 0, resolveTexture_ = 0;
  GLuint emptyVao_ = 0;
  bool hasFrame_ = false;
  std::unique_ptr<GlProgram> present_;
};

}  // namespace cueless
