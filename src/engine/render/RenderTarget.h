#pragma once
// The world is drawn into a framebuffer of our own, so anti-aliasing does not
// depend on what the window offers, and the frame is finished in the host's
// framebuffer. A real GPU draws the world and the UI with 4× MSAA, resolves
// them into a plain texture, which stays readable for screenshots after the
// buffers swap, and copies that in. A software renderer, which pays for every
// sample and every full-screen pass, draws one sample a pixel, smooths the
// world's edges with a post-filter straight into the host's framebuffer and
// draws the UI there: no second colour target and no copy (docs/PERFORMANCE.md).
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cueless {

class GlProgram;

// A new RGBA8 texture of that size to draw into and sample, edges clamped; left bound.
GLuint colourTexture(int width, int height, GLint filter);

class RenderTarget {
 public:
  RenderTarget();
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // The current context's GL renderer. A browser calls every one "WebKit WebGL": there the
  // page's debug-renderer extension, where the platform enabled it, names the real one.
  static std::string rendererName();
  // Whether a GL_RENDERER string names a software rasteriser.
  static bool softwareRenderer(std::string_view renderer);

  // Binds the world's framebuffer at this size (rebuilt when it changes).
  void begin(int width, int height);
  // After the world, before the UI: on a software renderer, filters the world
  // into the host's framebuffer and draws on there. Returns the draw calls made.
  int endWorld();
  // Finishes the frame in the framebuffer that was bound when begin() was
  // called. Returns the draw calls made.
  int present();
  // The last finished frame, rows top-down, RGB; empty before any frame. On a
  // software renderer it is read from the host's framebuffer: before the swap.
  std::vector<std::uint8_t> readRgb() const;
  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }
  bool filtered() const { return samples_ == 0; }

 private:
  void build(int width, int height);
  void release();
  void drawFullScreen(GlProgram& program, GLuint texture);
  int width_ = 0, height_ = 0, samples_ = 0;
  GLint hostFramebuffer_ = 0;
  GLuint worldFramebuffer_ = 0, worldColour_ = 0, worldDepth_ = 0;
  GLuint worldTexture_ = 0;                             // the filtered path's world, sampled by the filter
  GLuint resolveFramebuffer_ = 0, resolveTexture_ = 0;  // with MSAA only
  GLuint emptyVao_ = 0;
  bool hasFrame_ = false;
  bool worldEnded_ = false;
  std::unique_ptr<GlProgram> present_;  // the copy in, with MSAA only
  std::unique_ptr<GlProgram> smooth_;   // the post-filter, on software renderers only
};

}  // namespace cueless
