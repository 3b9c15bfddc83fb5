#include "app/desktop/VideoSystem.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "app/host/QuietStderr.h"

namespace cueless {

namespace {

constexpr const char* kHeadless =
    ", so no window; run headless with `cueless demo` (the autopilot plays every mode) or "
    "`cueless sim SCRIPT` (a scripted game)";

// SDL falls back on these when it finds no display; asked for by name, they are what was wanted.
bool invisibleFallback(std::string_view driver) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (asked && *asked) return false;
  return driver == "offscreen" || driver == "dummy";
}

}  // namespace

VideoSystem::VideoSystem() {
  {
    // Each driver SDL tries and finds no display for says so on the standard error first.
    QuietStderr quiet;
    started_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  if (!started_) {
    problem_ = std::string("no display (") + SDL_GetError() + ")" + kHeadless;
    return;
  }
  if (const char* driver = SDL_GetCurrentVideoDriver(); driver && invisibleFallback(driver))
    problem_ = std::string("no display") + kHeadless;
}

VideoSystem::~VideoSystem() {
  if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace cueless
