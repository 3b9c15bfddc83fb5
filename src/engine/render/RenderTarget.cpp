#include "engine/render/RenderTarget.h"

#include <algorithm>
#include <stdexcept>

#include "engine/render/GlProgram.h"
#include "engine/render/Shaders.h"

namespace cueless {

namespace {

constexpr int kWantedSamples = 4;

}  // namespace

RenderTarget::RenderTarget()
    : present_(std::make_unique<GlProgram>(shaders::kPresentVertex, shaders::kPresentFragment)) {
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  samples_ = std::clamp(maxSamples, 0, kWantedSamples);
  glGenVertexArrays(1, &emptyVao_);
  present_->use();
  glUniform1i(present_->uniform("uFrame"), 0);
}

RenderTarget::~RenderTarget() {
  release();
  glDeleteVertexArrays(1, &emptyVao_);
}

void RenderTarget::release() {
  glDeleteFramebuffers(1, &msFramebuffer_);
  glDeleteRenderbuffers(1, &msColour_);
  glDeleteRenderbuffers(1, &msDepth_);
  glDeleteFramebuffers(1, &resolveFramebuffer_);
  glDeleteTextures(1, &resolveTexture_);
  msFramebuffer_ = msColour_ = msDepth_ = resolveFramebuffer_ = resolveTexture_ = 0;
}

void RenderTarget::build(int width, int height) {
  release();
  width_ = width;
  height_ = height;
  glGenRenderbuffers(1, &msColour_);
  glBindRenderbuffer(GL_RENDERBUFFER, msColour_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &msDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &msFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the multisampled framebuffer is incomplete");

  glGenTextures(1, &resolveTexture_);
  glBindTexture(GL_TEXTURE_2D, resolveTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenFramebuffers(1, &resolveFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTexture_, 0);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the resolve framebuffer is incomplete");
  hasFrame_ = false;
}

void RenderTarget::begin(int width, int height) {
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &hostFramebuffer_);
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width != width_ || height != height_ || !msFramebuffer_) build(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_);
  glViewport(0, 0, width_, height_);
}

int RenderTarget::present() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  hasFrame_ = true;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(hostFramebuffer_));
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  present_->use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, resolveTexture_);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  return 1;
}

std::vector<std::uint8_t> RenderTarget::readRgb() const {
  if (!hasFrame_) return {};
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * height_ * 4);
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  // GL rows run bottom-up; images run top-down.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width_) * height_ * 3);
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* from = &rgba[static_cast<std::size_t>(height_ - 1 - y) * width_ * 4];
    std::uint8_t* to = &rgb[static_cast<std::size_t>(y) * width_ * 3];
    for (int x = 0; x < width_; ++x) std::copy_n(from + x * 4, 3, to + x * 3);
  }
  return rgb;
}

}  // namespace cueless
