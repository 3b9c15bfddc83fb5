#include "engine/input/WindowSight.h"

#include <SDL.h>

namespace cueless {

WindowSight windowSight(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return {};
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return {true, std::nullopt};
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      return {true, true};
    // Also a maximised window put back to its size: harmless, only a hidden one was muted.
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
      return {false, false};
    default:
      return {};
  }
}

bool isFullScreenKey(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN || event.key.repeat) return false;
  const SDL_Scancode code = event.key.keysym.scancode;
  if (code == SDL_SCANCODE_F11) return true;
  const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
  return enter && (event.key.keysym.mod & KMOD_ALT) != 0;
}

}  // namespace cueless
