/*
 * Feeds FrameRate invented frame times in milliseconds, then checks the frames per second it
 * reports, with no real clock involved.
 */
#include "app/web/FrameRate.h"

#include <gtest/gtest.h>

namespace cueless {
namespace {

struct Case {
  const char* what;
  double intervalMs;  // between frames
  int frames;
  double expected;
};

TEST(FrameRate, CountsTheFramesOfTheLastWindowOnly) {
  const Case cases[] = {
      {"no frame", 16, 0, 0},
      {"one frame", 16, 1, 0},
      {"steady 60", 1000.0 / 60, 600, 60},
      {"steady 5", 200, 50, 5},
      {"slower than the window", 5000, 4, 0.2},
  };
  for (const Case& c : cases) {
    FrameRate rate;
    for (int i = 0; i < c.frames; ++i) rate.add(1000 + i * c.intervalMs);
    EXPECT_NEAR(rate.perSecond(), c.expected, 1e-6) << c.what;
  }
}

TEST(FrameRate, ForgetsAStallOnceTheWindowHasPassed) {
  FrameRate rate;
  double t = 0;
  rate.add(t);
  t += 3000;  // a hidden tab draws nothing
  // 200 frames 10 ms apart cover 2 seconds. If the 3000 ms gap still counted, the rate would be
  // 200 / 5 s = 40, not 100.
  for (int i = 0; i < 200; ++i) rate.add(t += 10);
  EXPECT_NEAR(rate.perSecond(), 100, 1e-6);
}

}  // namespace
}  // namespace cueless
