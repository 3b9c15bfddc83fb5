#include <gtest/gtest.h>

#include <cstdint>

#include "app/desktop/FrameClock.h"
#include "core/Services.h"

namespace cueless {
namespace {

constexpr double kCap = GameClock::kMaximumDelta;

// A millisecond counter turned by hand: each case is the time that passes before a tick.
TEST(FrameClock, EveryHitchIsOneFrameOfAtMostTheCap) {
  std::uint64_t now = 5000;
  FrameClock clock([&] { return now; }, 1000);
  EXPECT_DOUBLE_EQ(clock.tick(), 1.0 / 60.0);  // the first frame, whatever the counter says
  struct Case {
    const char* what;
    std::int64_t ms;
    double delta;
  };
  const Case cases[] = {
      {"a frame at 60 fps", 16, 0.016},
      {"a stall of 0.3 s", 300, 0.3},
      {"a stall just past the cap", 334, kCap},
      {"a stall of 5 s", 5000, kCap},
      {"an hour stopped by SIGSTOP", 3'600'000, kCap},
      {"no time at all", 0, 0},
      {"a counter that ran back", -20, kCap},
  };
  for (const Case& c : cases) {
    now += static_cast<std::uint64_t>(c.ms);
    EXPECT_DOUBLE_EQ(clock.tick(), c.delta) << c.what;
  }
}

TEST(FrameClock, AfterARestartTheTimeHeldStillDoesNotCount) {
  std::uint64_t now = 0;
  FrameClock clock([&] { return now; }, 1'000'000);
  clock.tick();
  now += 16'000;
  EXPECT_DOUBLE_EQ(clock.tick(), 0.016);
  clock.restart();
  now += 30'000'000;  // half a minute minimised
  EXPECT_DOUBLE_EQ(clock.tick(), 1.0 / 60.0);
  now += 20'000;
  EXPECT_DOUBLE_EQ(clock.tick(), 0.02);
}

}  // namespace
}  // namespace cueless
