/*
 * Measures the seconds between successive ticks from a counter and its frequency, capped at
 * GameClock::kMaximumDelta.
 */
#include "app/desktop/FrameClock.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "core/Services.h"

namespace cueless {

namespace {

constexpr double kFirstFrame = 1.0 / 60.0;

}  // namespace

FrameClock::FrameClock() : FrameClock(SDL_GetPerformanceCounter, SDL_GetPerformanceFrequency()) {}

// A frequency of 0 becomes 1, so tick never divides by zero.
FrameClock::FrameClock(Counter counter, std::uint64_t frequency)
    : counter_(std::move(counter)), frequency_(std::max<std::uint64_t>(frequency, 1)) {}

double FrameClock::tick() {
  const std::uint64_t now = counter_();
  // The first tick has no earlier reading to subtract, so it reports 1/60 s.
  const double delta =
      started_ ? static_cast<double>(now - last_) / static_cast<double>(frequency_) : kFirstFrame;
  started_ = true;
  last_ = now;
  // last_ has already moved to now, so time cut off after a long stall is dropped, not carried
  // into later frames.
  return std::min(delta, static_cast<double>(GameClock::kMaximumDelta));
}

}  // namespace cueless
