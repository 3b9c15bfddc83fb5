/*
 * Owns the framebuffers a frame passes through on its way to whatever framebuffer the host had
 * bound. The sample count, settled once in the constructor, picks the path for good: with no
 * samples endWorld() filters the world's texture into the host's framebuffer, otherwise present()
 * resolves the multisampled buffer and draws the result there. A frame runs begin(), endWorld(),
 * present(), and hostFramebuffer_ carries the target from the first to the last. The GL context
 * has to be current throughout, for the destructor too.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/render/GlProgram.h"
#include "engine/render/Shaders.h"

namespace cueless {

namespace {

constexpr int kWantedSamples = 4;

// With 0 samples this storage is the same as the plain kind, so the filtered path's depth buffer
// comes from here as well.
GLuint renderbuffer(int samples, GLenum format, int width, int height) {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  glBindRenderbuffer(GL_RENDERBUFFER, id);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  return id;
}

// Checks whichever framebuffer is bound, so it has to run before another one takes the binding.
void requireComplete(const char* what) {
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error(std::string("the ") + what + " framebuffer is incomplete");
}

// A result of 0 is what filtered() tests, so it chooses the whole path and not just a quality.
int samplesFor() {
  if (RenderTarget::softwareRenderer(RenderTarget::rendererName())) return 0;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  return std::clamp(static_cast<int>(maxSamples), 0, kWantedSamples);
}

}  // namespace

GLuint colourTexture(int width, int height, GLint filter) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

std::string RenderTarget::rendererName() {
#ifdef __EMSCRIPTEN__
  if (const GLubyte* unmasked = glGetString(0x9246 /* UNMASKED_RENDERER_WEBGL */))
    return reinterpret_cast<const char*>(unmasked);
#endif
  // GL hands back null when the query fails, and a std::string can't be built from that.
  const GLubyte* name = glGetString(GL_RENDERER);
  return name ? reinterpret_cast<const char*>(name) : "";
}

bool RenderTarget::softwareRenderer(std::string_view renderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader"})
    if (renderer.find(name) != std::string_view::npos) return true;
  return false;
}

RenderTarget::RenderTarget() : samples_(samplesFor()) {
  glGenVertexArrays(1, &emptyVao_);
  // Each path compiles only the program it draws with.
  std::unique_ptr<GlProgram>& program = filtered() ? smooth_ : present_;
  program = std::make_unique<GlProgram>(shaders::kPresentVertex,
                                        filtered() ? shaders::kSmoothFragment : shaders::kPresentFragment);
  program->use();
  glUniform1i(program->uniform("uFrame"), 0);
}

RenderTarget::~RenderTarget() {
  release();
  glDeleteVertexArrays(1, &emptyVao_);
}

// GL ignores the name 0, so one list serves both paths though each fills only some of the names.
// Zeroing them afterwards stops a second delete from hitting names GL has since given out again.
void RenderTarget::release() {
  glDeleteFramebuffers(1, &worldFramebuffer_);
  glDeleteRenderbuffers(1, &worldColour_);
  glDeleteRenderbuffers(1, &worldDepth_);
  glDeleteTextures(1, &worldTexture_);
  glDeleteFramebuffers(1, &resolveFramebuffer_);
  glDeleteTextures(1, &resolveTexture_);
  worldFramebuffer_ = worldColour_ = worldDepth_ = worldTexture_ = resolveFramebuffer_ = resolveTexture_ = 0;
}

void RenderTarget::build(int width, int height) {
  release();
  width_ = width;
  height_ = height;
  glGenFramebuffers(1, &worldFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, worldFramebuffer_);
  if (filtered()) {
    worldTexture_ = colourTexture(width, height, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, worldTexture_, 0);
  } else {
    worldColour_ = renderbuffer(samples_, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, worldColour_);
  }
  worldDepth_ = renderbuffer(samples_, GL_DEPTH24_STENCIL8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, worldDepth_);
  requireComplete("world's");
  // The last picture went with the old textures, so readRgb() gives nothing until the next
  // present().
  hasFrame_ = false;
  if (filtered()) return;  // finished in the host's framebuffer

  resolveTexture_ = colourTexture(width, height, GL_NEAREST);
  glGenFramebuffers(1, &resolveFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTexture_, 0);
  requireComplete("resolve");
}

void RenderTarget::begin(int width, int height) {
  // Has to come before build(), which leaves its own framebuffer bound.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &hostFramebuffer_);
  // A window shrunk to nothing reports 0, and an attachment of no size makes a framebuffer
  // incomplete.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width != width_ || height != height_ || !worldFramebuffer_) build(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, worldFramebuffer_);
  glViewport(0, 0, width_, height_);
  worldEnded_ = false;
}

// Leaves depth test, blending and culling off: what draws next has to set its own.
void RenderTarget::drawFullScreen(GlProgram& program, GLuint texture) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  program.use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  // A core profile draws nothing without a vertex array bound, even when the shader reads no
  // attributes.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

int RenderTarget::endWorld() {
  worldEnded_ = true;
  if (!filtered()) return 0;
  // Filtered straight into the host's framebuffer, where the UI goes on top.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(hostFramebuffer_));
  glViewport(0, 0, width_, height_);
  drawFullScreen(*smooth_, worldTexture_);
  return 1;
}

int RenderTarget::present() {
  // A caller that skipped endWorld() still gets the world filtered. The counts add up to one draw
  // a frame on either path.
  int calls = worldEnded_ ? 0 : endWorld();
  hasFrame_ = true;
  if (filtered()) return calls;  // finished in the host's framebuffer already
  glBindFramebuffer(GL_READ_FRAMEBUFFER, worldFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
  // Resolving samples asks for equal rectangles and matching colour formats, which is why both
  // buffers are GL_RGBA8 at one size.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(hostFramebuffer_));
  glViewport(0, 0, width_, height_);
  drawFullScreen(*present_, resolveTexture_);
  return calls + 1;
}

std::vector<std::uint8_t> RenderTarget::readRgb() const {
  if (!hasFrame_) return {};
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * height_ * 4);
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER,
                    filtered() ? static_cast<GLuint>(hostFramebuffer_) : resolveFramebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  // GL rows run bottom-up; images run top-down.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width_) * height_ * 3);
  for (int y = 0; y < height_; ++y) {
    // With a height of 3, image row 0 comes from GL row 2 and row 2 from GL row 0.
    const std::uint8_t* from = &rgba[static_cast<std::size_t>(height_ - 1 - y) * width_ * 4];
    std::uint8_t* to = &rgb[static_cast<std::size_t>(y) * width_ * 3];
    for (int x = 0; x < width_; ++x) std::copy_n(from + x * 4, 3, to + x * 3);
  }
  return rgb;
}

}  // namespace cueless
