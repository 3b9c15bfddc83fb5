#pragma once
// Frames drawn per second over the last seconds, as the page reads it: the browser's own
// counters cannot tell the game's frames from the page's.
#include <array>
#include <cstddef>

namespace cueless {

class FrameRate {
 public:
  explicit FrameRate(double windowMs = 2000) : windowMs_(windowMs) {}

  // A frame finished at this time (ms, the page's clock). The frames of the window are kept,
  // and always the last two, so a rate below one frame a window still reads. A full ring
  // drops its oldest: the rate over the rest is as good, and a frame allocates nothing.
  void add(double nowMs) {
    if (count_ == kKept) drop();
    times_[(first_ + count_++) % kKept] = nowMs;
    while (count_ > 2 && nowMs - times_[first_] > windowMs_) drop();
  }

  // The frames per second over the window; 0 before two frames have been drawn.
  double perSecond() const {
    if (count_ < 2) return 0;
    const double span = times_[(first_ + count_ - 1) % kKept] - times_[first_];
    return span > 0 ? 1000.0 * static_cast<double>(count_ - 1) / span : 0;
  }

 private:
  static constexpr std::size_t kKept = 1024;  // two seconds at 500 fps

  void drop() {
    first_ = (first_ + 1) % kKept;
    --count_;
  }

  double windowMs_;
  std::array<double, kKept> times_{};
  std::size_t first_ = 0, count_ = 0;
};

}  // namespace cueless
