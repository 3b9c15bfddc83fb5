#pragma once
// Holds the desktop loop to a target frame rate on a fixed beat: each frame
// ends on the next tick of a 1/fps grid. A high-resolution sleep to short of
// the tick, then a spin for the rest, the spin as long as the machine's recent
// wake-ups were late, so a loaded machine's late wake-ups do not cost the tick
// (docs/PERFORMANCE.md, frame pacing). A frame that ran late starts the beat
// afresh rather than hurrying the next ones. Where the swap already waits for
// the display's blank, the frame reaches its tick on its own and the pacer
// only follows the beat the display sets.
#include <chrono>

namespace cueless {

// The time the pacer reads, sleeps and spins on (tests turn their own).
class PacerClock {
 public:
  using Time = std::chrono::steady_clock::time_point;
  virtual ~PacerClock() = default;
  virtual Time now() const = 0;
  virtual void sleepUntil(Time when) = 0;  // may wake late, never early
  virtual void relax() = 0;                // one turn of the spin
};

// steady_clock, clock_nanosleep to an absolute time, the CPU's pause hint.
class SteadyPacerClock final : public PacerClock {
 public:
  Time now() const override;
  void sleepUntil(Time when) override;
  void relax() override;
};

class FramePacer {
 public:
  using Duration = std::chrono::steady_clock::duration;
  // How much of a frame is spun rather than slept: a little more than the latest wake-ups of late,
  // between these (a quiet machine wakes within 0.1 ms, a loaded one 3-4 ms late one time in a
  // hundred). It starts at the most and comes down as the wake-ups show the machine quiet.
  static constexpr Duration kLeastSpin = std::chrono::microseconds(500);
  static constexpr Duration kMostSpin = std::chrono::microseconds(4000);
  static constexpr Duration kSpinAboveLate = std::chrono::microseconds(250);
  // The latest wake-up is forgotten by 1/64 a frame: half of it after about 44 frames.
  static constexpr int kLateMemoryFrames = 64;
  // A frame within this of its tick takes the tick as met (0.25 ms): the display's blank, which
  // the swap waited for, runs at its own near-60 rate, and the beat follows it.
  static constexpr Duration kOnTime = std::chrono::microseconds(250);

  FramePacer();  // on the steady clock
  explicit FramePacer(PacerClock& clock) : clock_(&clock) {}
  FramePacer(const FramePacer&) = delete;  // it may read its own clock
  FramePacer& operator=(const FramePacer&) = delete;

  // Returns at the next tick of the beat at `fps`; at once for fps <= 0, for the first frame,
  // and for a frame that is already past its tick (which starts the beat afresh from now).
  void pace(int fps);
  // The next frame starts the beat afresh (the loop held still, or ran unpaced).
  void restart() { started_ = false; }
  // How far short of the tick the next sleep ends.
  Duration spinMargin() const;

 private:
  void sleepShortOf(PacerClock::Time tick);
  SteadyPacerClock steady_;
  PacerClock* clock_;
  PacerClock::Time tick_{};
  Duration lateWake_ = kMostSpin;  // the latest wake-up of late, fading
  int fps_ = 0;
  bool started_ = false;
};

// The swap interval that lets the display's blank pace the game: the game's own vSyncCount when it
// asks for one; else, where the display's rate is a whole multiple of `fps` (within 1 Hz: 59.94 Hz
// counts as 60), the blanks a frame lasts; else 0, and the pacer's timer keeps the beat.
int swapIntervalFor(int vSyncCount, int fps, int refreshHz);

}  // namespace cueless
