#pragma once
// Frame timing of the desktop loop: the measured delta of each frame, and
// pacing to a target frame rate by sleeping rather than spinning.
#include <cstdint>

namespace cueless {

class FrameClock {
 public:
  FrameClock();
  // Seconds since the previous call (the first frame counts as 1/60 s).
  double tick();
  // Sleeps until 1/fps after the last tick; nothing for fps <= 0.
  void pace(int fps) const;

 private:
  double secondsSince(std::uint64_t counter) const;
  std::uint64_t frequency_;
  std::uint64_t last_ = 0;
};

}  // namespace cueless
