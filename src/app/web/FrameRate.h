#pragma once
// Frames drawn per second over the last seconds, as the page reads it: the browser's own
// counters cannot tell the game's frames from the page's.
#include <deque>

namespace cueless {

class FrameRate {
 public:
  explicit FrameRate(double windowMs = 2000) : windowMs_(windowMs) {}

  // A frame finished at this time (ms, the page's clock). The frames of the window are kept,
  // and always the last two, so a rate below one frame a window still reads.
  void add(double nowMs) {
    times_.push_back(nowMs);
    while (times_.size() > 2 && nowMs - times_.front() > windowMs_) times_.pop_front();
  }

  // The frames per second over the window; 0 before two frames have been drawn.
  double perSecond() const {
    if (times_.size() < 2) return 0;
    const double span = times_.back() - times_.front();
    return span > 0 ? 1000.0 * static_cast<double>(times_.size() - 1) / span : 0;
  }

 private:
  double windowMs_;
  std::deque<double> times_;
};

}  // namespace cueless
