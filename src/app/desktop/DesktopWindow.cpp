#include "app/desktop/DesktopWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <csignal>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace cueless {

namespace {

// The renderer draws, depth-tests and anti-aliases in its own target, then copies
// the frame in: a multisampled window or a depth buffer of the window's own
// would only cost memory (docs/PERFORMANCE.md).
void askForContext() {
  // SDL keeps these attributes globally and reads them when the window and context are created, so
  // they are set before either. The zeros are needed because SDL asks for a depth buffer by
  // default.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

// A closed terminal (SIGHUP) ends the game as SIGTERM and SIGINT do: SDL makes those a quit
// event, so the game saves and writes its recording. The hang-up is passed on as a SIGTERM;
// one ignored before the start (nohup) stays ignored.
void hangUpAsTermination() {
  struct sigaction term {
  }, hangUp{};
  if (::sigaction(SIGTERM, nullptr, &term) != 0 || term.sa_handler == SIG_DFL || term.sa_handler == SIG_IGN)
    return;
  if (::sigaction(SIGHUP, nullptr, &hangUp) != 0 || hangUp.sa_handler != SIG_DFL) return;
  hangUp.sa_handler = [](int) { std::raise(SIGTERM); };
  sigemptyset(&hangUp.sa_mask);
  hangUp.sa_flags = SA_RESTART;
  ::sigaction(SIGHUP, &hangUp, nullptr);
}

}  // namespace

DesktopWindow::DesktopWindow(const WindowOptions& options) : windowedSize_(options.width, options.height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("cannot start SDL's video: ") + SDL_GetError());
  }
  hangUpAsTermination();
  if (open(options)) return;
  std::string why = SDL_GetError();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  throw std::runtime_error("cannot open an OpenGL 3.3 core window: " + why);
}

bool DesktopWindow::open(const WindowOptions& options) {
  askForContext();
  // With high DPI allowed, a 1280x720 window on a display scaled by 2 has 2560x1440 pixels, hence
  // the separate size() and drawableSize().
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  // Covers both failures, as no context is tried without a window.
  if (!context_) {
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  return true;
}

DesktopWindow::~DesktopWindow() {
  // Reverse order of creation: the context goes before its window, and video last.
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 DesktopWindow::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

Vec2 DesktopWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

// The pixel test catches a window shrunk to nothing that carries neither flag.
bool DesktopWindow::unseen() const {
  const Vec2 pixels = drawableSize();
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0 || pixels.x < 1 ||
         pixels.y < 1;
}

// SDL says a new size as the window leaves full screen before the window has its own back: the
// size read then, after the window was put back at its size, is the one it has.
void DesktopWindow::handle(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT || event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return;
  if (!state().fullscreen) windowedSize_ = size();
}

void DesktopWindow::toggleFullScreen() {
  const bool full = state().fullscreen;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    std::fprintf(stderr, "cueless: cannot switch %s: %s\n", full ? "back to the window" : "to full screen",
                 SDL_GetError());
    return;
  }
  if (full) SDL_SetWindowSize(window_, static_cast<int>(windowedSize_.x), static_cast<int>(windowedSize_.y));
}

WindowState DesktopWindow::state() const {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  return {static_cast<int>(windowedSize_.x), static_cast<int>(windowedSize_.y), full};
}

int DesktopWindow::refreshRate() const {
  SDL_DisplayMode mode{};
  return SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
}

// With a null event SDL leaves what arrived in the queue, for the game's own polling to handle.
void DesktopWindow::waitForEvent(int ms) const { SDL_WaitEventTimeout(nullptr, ms); }

void DesktopWindow::setSwapInterval(int interval) {
  if (interval == interval_) return;
  interval_ = interval;
  // A frame that misses its blank swaps at once where the driver can (adaptive sync): waiting for
  // the next would drop a machine that draws just under the display's rate to half of it.
  if (interval == 1 && SDL_GL_SetSwapInterval(-1) == 0) return;
  // Not every driver waits for more than one blank; one still paces the game.
  if (SDL_GL_SetSwapInterval(interval) != 0 && interval > 1) SDL_GL_SetSwapInterval(1);
}

void DesktopWindow::swap() { SDL_GL_SwapWindow(window_); }

std::string DesktopWindow::framebufferProblem(int samples) const {
  const Vec2 pixels = drawableSize();
  const int width = static_cast<int>(pixels.x), height = static_cast<int>(pixels.y);
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  GLint renderbuffer = 0, texture = 0, viewport[2] = {0, 0}, mostSamples = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  glGetIntegerv(GL_MAX_SAMPLES, &mostSamples);
  // The frame must fit the tightest limit: with 16384 for buffers and textures and 32768 for the
  // viewport, a side may have 16384 pixels.
  const int side = std::min({renderbuffer, texture, viewport[0], viewport[1]});
  if (width > side || height > side)
    return "this GPU draws at most " + std::to_string(side) + " pixels a side, and the window is " + size;
  // Within the limits a frame may still not fit the GPU's memory: make its buffers once to see.
  samples = std::clamp(samples, 0, static_cast<int>(mostSamples));
  GLuint buffers[2] = {0, 0}, framebuffer = 0;
  glGenRenderbuffers(2, buffers);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
  // Colour and depth use the same sample count, without which the framebuffer would not be
  // complete.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
  // Asked while the trial framebuffer is still bound, and kept because the cleanup comes before
  // the answer.
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(2, buffers);
  // Drains errors the trial may have raised, such as out of memory, so a later check does not pick
  // them up.
  while (glGetError() != GL_NO_ERROR) {
  }
  if (complete) return "";
  return "this GPU cannot make the " + size + " pixel framebuffer a frame is drawn into (" +
         std::to_string(samples) + " samples a pixel)";
}

}  // namespace cueless
