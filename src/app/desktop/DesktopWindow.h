#pragma once
// The game's window with its OpenGL 3.3 core context. Owns SDL's video.
#include <string>

#include "app/desktop/WindowMemory.h"
#include "core/Math.h"

struct SDL_Window;
union SDL_Event;

namespace cueless {

struct WindowOptions {
  std::string title = "Cueless";
  int width = 1280, height = 720;  // points
  bool fullscreen = false;
};

class DesktopWindow {
 public:
  // Throws std::runtime_error when no window or GL 3.3 context can be made.
  explicit DesktopWindow(const WindowOptions& options);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  Vec2 size() const;          // points: SDL's mouse coordinates
  Vec2 drawableSize() const;  // pixels: the framebuffer, larger on hi-DPI screens
  // Minimised, hidden, or no pixels to draw (a 0×0 window): nothing a frame draws is seen.
  bool unseen() const;
  // Follows the size the player gives the window.
  void handle(const SDL_Event& event);
  // Desktop full screen (the desktop's own mode, never a mode change) or back to the window, at
  // the size it had; said on stderr when the system refuses.
  void toggleFullScreen();
  // Its size as a window, even while full screen, and whether it is full screen.
  WindowState state() const;
  int refreshRate() const;  // Hz of the display the window is on; 0 when it does not say
  // Sleeps until an event comes, at most `ms` milliseconds; the event stays queued.
  void waitForEvent(int ms) const;
  // Waits for this many vertical blanks per swap (0: none); asks the driver
  // only when the interval changes.
  void setSwapInterval(int interval);
  void swap();
  // Why the GPU cannot draw frames of the drawable size with `samples` samples (its limits, or a
  // trial of the buffers the renderer makes); "" when it can.
  std::string framebufferProblem(int samples) const;

 private:
  bool open(const WindowOptions& options);
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int interval_ = -1;
  Vec2 windowedSize_;  // points: the window's when last it was not full screen
};

}  // namespace cueless
