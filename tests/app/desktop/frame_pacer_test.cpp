#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "app/desktop/FramePacer.h"

namespace cueless {
namespace {

using namespace std::chrono_literals;
using Time = PacerClock::Time;
using Duration = FramePacer::Duration;

constexpr Duration kPeriod60 = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(1.0 / 60));

// Time turned by hand: a sleep wakes `wakeLate` after it was due, a turn of the spin takes 1 µs.
class HandClock final : public PacerClock {
 public:
  Time now() const override { return now_; }
  void sleepUntil(Time when) override {
    ++sleeps;
    now_ = std::max(now_, when + wakeLate);
  }
  void relax() override { now_ += 1us; }
  void pass(Duration d) { now_ += d; }
  void setTo(Time t) { now_ = t; }
  Duration wakeLate{};
  int sleeps = 0;

 private:
  Time now_{1h};
};

// Runs frames of the given work, paced at 60 fps; returns when each frame's pace ended.
std::vector<Time> play(FramePacer& pacer, HandClock& clock, const std::vector<Duration>& work) {
  std::vector<Time> ends;
  for (Duration w : work) {
    clock.pass(w);
    pacer.pace(60);
    ends.push_back(clock.now());
  }
  return ends;
}

Duration absolute(Duration d) { return d < Duration::zero() ? -d : d; }

TEST(FramePacer, EachFrameEndsOnItsTickWhateverTheWorkAndAWakeWithinTheSpinMargin) {
  struct Case {
    const char* what;
    Duration work, wakeLate;
  };
  const Case cases[] = {
      {"a light frame, a punctual wake", 2ms, 0ms},
      {"a light frame, a wake 1.4 ms late", 2ms, 1400us},
      {"a heavy frame, a wake 1 ms late", 14ms, 1ms},
      {"a loaded machine, every wake 3.5 ms late", 8ms, 3500us},
      {"a frame too close to its tick to sleep", 15800us, 0ms},
  };
  for (const Case& c : cases) {
    HandClock clock;
    clock.wakeLate = c.wakeLate;
    FramePacer pacer(clock);
    const std::vector<Time> ends = play(pacer, clock, std::vector<Duration>(300, c.work));
    for (std::size_t i = 1; i < ends.size(); ++i)
      EXPECT_LE(absolute(ends[i] - ends[0] - static_cast<int>(i) * kPeriod60), 2us)
          << c.what << ", frame " << i;
  }
}

TEST(FramePacer, ALateFrameRestartsTheBeatWithoutHurryingTheNext) {
  HandClock clock;
  FramePacer pacer(clock);
  const std::vector<Time> ends = play(pacer, clock, {2ms, 2ms, 25ms, 2ms, 2ms});
  EXPECT_EQ(ends[2] - ends[1], 25ms);  // no sleep after the late one
  EXPECT_LE(absolute(ends[3] - ends[2] - kPeriod60), 2us);
  EXPECT_LE(absolute(ends[4] - ends[3] - kPeriod60), 2us);
}

// A wake far past the spin margin costs that one frame, not the beat: the next still lands on the grid.
TEST(FramePacer, OneLateWakeKeepsTheBeat) {
  HandClock clock;
  FramePacer pacer(clock);
  const std::vector<Time> first = play(pacer, clock, {2ms, 2ms});
  const Duration margin = pacer.spinMargin();
  clock.wakeLate = 10ms;
  const std::vector<Time> late = play(pacer, clock, {2ms});
  clock.wakeLate = 0ms;
  const std::vector<Time> after = play(pacer, clock, {2ms});
  EXPECT_LE(absolute(late[0] - first[1] - kPeriod60 - (10ms - margin)), 2us);
  EXPECT_LE(absolute(after[0] - first[1] - 2 * kPeriod60), 2us);
}

// The spin covers the wake-ups the machine gives: little spin where they are punctual, enough
// where they come late, and it grows at once when they start coming late.
TEST(FramePacer, TheSpinFollowsHowLateTheMachineWakes) {
  HandClock clock;
  FramePacer pacer(clock);
  play(pacer, clock, std::vector<Duration>(400, 2ms));
  EXPECT_EQ(pacer.spinMargin(), FramePacer::kLeastSpin);
  clock.wakeLate = 3ms;
  play(pacer, clock, {2ms});
  EXPECT_GE(pacer.spinMargin(), 3ms);
  play(pacer, clock, std::vector<Duration>(400, 2ms));
  EXPECT_GE(pacer.spinMargin(), 3ms);
  EXPECT_LE(pacer.spinMargin(), FramePacer::kMostSpin);
}

// The swap waited for the display's blank, a little faster or slower than 60 Hz: every frame takes
// the next blank, none is skipped, and the pacer never sleeps.
TEST(FramePacer, ASwapThatWaitsForTheDisplaySetsTheBeat) {
  for (double hz : {59.94, 60.0, 60.05}) {
    HandClock clock;
    FramePacer pacer(clock);
    const Duration blank = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(1.0 / hz));
    const Time first = clock.now();
    long shown = 0;
    for (int frame = 0; frame < 3600; ++frame) {
      clock.pass(5ms);  // the frame's work, then the swap waits for the next blank
      const long next = (clock.now() - first) / blank + 1;
      EXPECT_EQ(next, shown + 1) << hz << " Hz, frame " << frame << " missed a blank";
      shown = next;
      clock.setTo(first + next * blank);
      pacer.pace(60);
    }
    EXPECT_EQ(clock.sleeps, 0) << hz << " Hz";
  }
}

TEST(FramePacer, NoTargetNoWaitAndANewTargetANewBeat) {
  HandClock clock;
  FramePacer pacer(clock);
  clock.pass(1ms);
  pacer.pace(0);
  pacer.pace(-1);
  EXPECT_EQ(clock.sleeps, 0);
  pacer.pace(60);
  const Time start = clock.now();
  clock.pass(2ms);
  pacer.pace(30);  // the beat starts afresh at the new rate: no wait this frame
  EXPECT_EQ(clock.now() - start, 2ms);
  clock.pass(2ms);
  pacer.pace(30);
  EXPECT_LE(absolute(clock.now() - start - 2ms - 2 * kPeriod60), 2us);
}

TEST(FramePacer, TheDisplaysBlankPacesARateItIsAWholeMultipleOf) {
  struct Case {
    int vSyncCount, fps, refreshHz, interval;
  };
  const Case cases[] = {
      {0, 60, 60, 1}, {0, 30, 60, 2}, {0, 60, 59, 1}, {0, 30, 120, 4}, {0, 60, 144, 0}, {0, 60, 75, 0},
      {0, 60, 0, 0},  {0, -1, 60, 0}, {0, 0, 60, 0},  {0, 60, 30, 0},  {1, -1, 60, 1},  {2, 60, 60, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(swapIntervalFor(c.vSyncCount, c.fps, c.refreshHz), c.interval)
        << "vSyncCount " << c.vSyncCount << ", " << c.fps << " fps on " << c.refreshHz << " Hz";
}

}  // namespace
}  // namespace cueless
