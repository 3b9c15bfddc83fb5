#pragma once
// What a window event says about the player's sight of the game. The browser's SDL raises the
// same events for the page: a hidden tab is a hidden window, and a page that lost the focus a
// window that lost it.
#include <optional>

union SDL_Event;

namespace cueless {

struct WindowSight {
  bool lookedAway = false;     // the focus went elsewhere, or the window was minimised or hidden
  std::optional<bool> hidden;  // the window went out of sight (true) or came back (false)
};

WindowSight windowSight(const SDL_Event& event);

// F11, or Enter with Alt held: the keys that switch between the window and full screen. A held
// key's repeats do not count.
bool isFullScreenKey(const SDL_Event& event);

}  // namespace cueless
