#include "app/desktop/FrameClock.h"

#include <SDL.h>

namespace cueless {

namespace {

constexpr double kFirstFrame = 1.0 / 60.0;
// SDL_Delay may oversleep by about a scheduler tick; the last bit is waited out
// with yields so the frame still ends on time.
constexpr double kSleepMargin = 0.002;

}  // namespace

FrameClock::FrameClock() : frequency_(SDL_GetPerformanceFrequency()) {}

double FrameClock::secondsSince(std::uint64_t counter) const {
  return static_cast<double>(SDL_GetPerformanceCounter() - counter) / static_cast<double>(frequency_);
}

double FrameClock::tick() {
  std::uint64_t now = SDL_GetPerformanceCounter();
  double delta = last_ ? static_cast<double>(now - last_) / static_cast<double>(frequency_) : kFirstFrame;
  last_ = now;
  return delta;
}

void FrameClock::pace(int fps) const {
  if (fps <= 0 || !last_) return;
  double frame = 1.0 / fps;
  double left = frame - secondsSince(last_);
  if (left > kSleepMargin) SDL_Delay(static_cast<Uint32>((left - kSleepMargin) * 1000.0));
  while (secondsSince(last_) < frame) SDL_Delay(0);
}

}  // namespace cueless
