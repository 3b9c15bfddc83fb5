#pragma once
// The page's canvas as the game's window: a WebGL2 context (OpenGL ES 3.0 to the renderer)
// that follows the size the page gives the canvas.
#include <SDL.h>

#include "core/Math.h"

namespace cueless {

class WebWindow {
 public:
  WebWindow();  // throws when the browser offers no WebGL2
  ~WebWindow();
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  Vec2 size() const;          // in CSS pixels, as SDL's pointer coordinates
  Vec2 cssSize() const;       // the canvas on the page, in CSS pixels
  Vec2 drawableSize() const;  // in device pixels, as the canvas draws
  // Gives the canvas's drawing buffer the page's size at a capped pixel density (CanvasSize.h),
  // one device pixel a page pixel on a software rasteriser.
  void fitCanvas();

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool softwareRenderer_ = false;
};

}  // namespace cueless
