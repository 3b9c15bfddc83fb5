#include "app/web/WebWindow.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "app/web/CanvasSize.h"
#include "engine/render/RenderTarget.h"

namespace cueless {

namespace {

constexpr const char* kCanvas = "#canvas";

}  // namespace

WebWindow::WebWindow() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("cannot start SDL's video: ") + SDL_GetError());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  // The renderer draws into buffers of its own and only copies the frame to the page's.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  // The page's style sizes the canvas; a resizable window follows it. The pixel density is
  // ours to choose (fitCanvas), not SDL's.
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow("Cueless", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 960, 540, flags);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    std::string why = SDL_GetError();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("cannot open a WebGL2 canvas: " + why);
  }
  SDL_GL_MakeCurrent(window_, context_);
  // The browser calls every renderer "WebKit WebGL"; this names the real one, so the
  // renderer can tell a software rasteriser (docs/ARCHITECTURE.md, Browser).
  emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), "WEBGL_debug_renderer_info");
  softwareRenderer_ = RenderTarget::softwareRenderer(RenderTarget::rendererName());
}

WebWindow::~WebWindow() {
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 WebWindow::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

Vec2 WebWindow::cssSize() const {
  double w = 0, h = 0;
  emscripten_get_element_css_size(kCanvas, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

void WebWindow::fitCanvas() {
  const Vec2 css = cssSize();
  const double ratio = canvasPixelRatio(css.x, css.y, emscripten_get_device_pixel_ratio(), softwareRenderer_);
  const int width = std::max(1, static_cast<int>(std::lround(css.x * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(css.y * ratio)));
  const Vec2 now = drawableSize();
  if (static_cast<int>(now.x) != width || static_cast<int>(now.y) != height)
    emscripten_set_canvas_element_size(kCanvas, width, height);
}

Vec2 WebWindow::drawableSize() const {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size(kCanvas, &w, &h);
  return {w, h};
}

}  // namespace cueless
