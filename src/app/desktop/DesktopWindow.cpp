#include "app/desktop/DesktopWindow.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace cueless {

namespace {

constexpr int kMultisamples = 4;

void askForContext(int samples) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

}  // namespace

DesktopWindow::DesktopWindow(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("cannot start SDL's video: ") + SDL_GetError());
  }
  // Some drivers refuse multisampled framebuffers; the game still plays without.
  if (open(options, kMultisamples) || open(options, 0)) return;
  std::string why = SDL_GetError();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  throw std::runtime_error("cannot open an OpenGL 3.3 core window: " + why);
}

bool DesktopWindow::open(const WindowOptions& options, int samples) {
  askForContext(samples);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  int buffers = 0;
  SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
  if (buffers > 0) SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples_);
  return true;
}

DesktopWindow::~DesktopWindow() {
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

void DesktopWindow::setSwapInterval(int interval) {
  if (interval == interval_) return;
  interval_ = interval;
  // Not every driver waits for more than one blank; one still paces the game.
  if (SDL_GL_SetSwapInterval(interval) != 0 && interval > 1) SDL_GL_SetSwapInterval(1);
}

void DesktopWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace cueless
