#include "app/desktop/FramePacer.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace cueless {

namespace {

constexpr int kRefreshSlackHz = 1;  // a display's rate as reported, rounded: 59.94 Hz may read 59

}  // namespace

PacerClock::Time SteadyPacerClock::now() const { return std::chrono::steady_clock::now(); }

// steady_clock is CLOCK_MONOTONIC on Linux: sleep on that clock to the absolute time, so a wake-up
// by a signal goes back to sleep for what is left, not for the whole span again.
void SteadyPacerClock::sleepUntil(Time when) {
  const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(when.time_since_epoch()).count();
  const timespec at{static_cast<time_t>(since / 1'000'000'000), static_cast<long>(since % 1'000'000'000)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
  }
}

void SteadyPacerClock::relax() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

FramePacer::FramePacer() : clock_(&steady_) {}

void FramePacer::pace(int fps) {
  if (fps <= 0) {
    started_ = false;
    return;
  }
  const PacerClock::Time now = clock_->now();
  const Duration period = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(1.0 / fps));
  const bool sameBeat = started_ && fps == fps_;
  fps_ = fps;
  started_ = true;
  tick_ = sameBeat ? tick_ + period : now;
  if (now + kOnTime >= tick_) {
    tick_ = now;
    return;
  }
  sleepShortOf(tick_);
  while (clock_->now() < tick_) clock_->relax();
}

FramePacer::Duration FramePacer::spinMargin() const {
  return std::clamp(lateWake_ + kSpinAboveLate, kLeastSpin, kMostSpin);
}

// Sleeps to the spin margin before the tick, and learns how late the wake-up was.
void FramePacer::sleepShortOf(PacerClock::Time tick) {
  lateWake_ -= lateWake_ / kLateMemoryFrames;
  const PacerClock::Time wake = tick - spinMargin();
  if (clock_->now() >= wake) return;
  clock_->sleepUntil(wake);
  lateWake_ = std::max(lateWake_, clock_->now() - wake);
}

int swapIntervalFor(int vSyncCount, int fps, int refreshHz) {
  if (vSyncCount > 0) return vSyncCount;
  if (fps <= 0 || refreshHz <= 0) return 0;
  const int blanks = (refreshHz + fps / 2) / fps;
  return blanks >= 1 && std::abs(refreshHz - blanks * fps) <= kRefreshSlackHz ? blanks : 0;
}

}  // namespace cueless
