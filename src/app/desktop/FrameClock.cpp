#include "app/desktop/FrameClock.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "core/Services.h"

namespace cueless {

namespace {

constexpr double kFirstFrame = 1.0 / 60.0;
// SDL_Delay may oversleep by about a scheduler tick; the last bit is waited out
// with yields so the frame still ends on time.
constexpr double kSleepMargin = 0.002;

}  // namespace

FrameClock::FrameClock() : FrameClock(SDL_GetPerformanceCounter, SDL_GetPerformanceFrequency()) {}

FrameClock::FrameClock(Counter counter, std::uint64_t frequency)
    : counter_(std::move(counter)), frequency_(std::max<std::uint64_t>(frequency, 1)) {}

double FrameClock::secondsSince(std::uint64_t counter) const {
  return static_cast<double>(counter_() - counter) / static_cast<double>(frequency_);
}

double FrameClock::tick() {
  const std::uint64_t now = counter_();
  const double delta =
      started_ ? static_cast<double>(now - last_) / static_cast<double>(frequency_) : kFirstFrame;
  started_ = true;
  last_ = now;
  return std::min(delta, static_cast<double>(GameClock::kMaximumDelta));
}

void FrameClock::pace(int fps) const {
  if (fps <= 0 || !started_) return;
  double frame = 1.0 / fps;
  double left = frame - secondsSince(last_);
  if (left > kSleepMargin) SDL_Delay(static_cast<Uint32>((left - kSleepMargin) * 1000.0));
  while (secondsSince(last_) < frame) SDL_Delay(0);
}

}  // namespace cueless
