#pragma once
// Frame timing of the desktop loop: the measured delta of each frame, and
// pacing to a target frame rate on a fixed beat (FramePacer).
#include <cstdint>
#include <functional>

#include "app/desktop/FramePacer.h"

namespace cueless {

class FrameClock {
 public:
  using Counter = std::function<std::uint64_t()>;
  // SDL's performance counter.
  FrameClock();
  // Any counter of `frequency` ticks a second (tests use a hand-turned one).
  FrameClock(Counter counter, std::uint64_t frequency);
  // Seconds since the previous call, at most GameClock::kMaximumDelta: a stall, a stop
  // (SIGSTOP, a debugger, a suspended machine) is one long frame, never a burst of them to
  // catch up. The first frame, and the first after restart(), counts as 1/60 s.
  double tick();
  // The time since the last tick does not count: the game held still (a hidden window).
  void restart() {
    started_ = false;
    pacer_.restart();
  }
  // Waits for the next 1/fps tick of the loop's beat; nothing for fps <= 0.
  void pace(int fps) { pacer_.pace(fps); }

 private:
  Counter counter_;
  std::uint64_t frequency_;
  std::uint64_t last_ = 0;
  bool started_ = false;
  FramePacer pacer_;
};

}  // namespace cueless
