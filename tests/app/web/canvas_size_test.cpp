/*
 * Runs a table of page sizes, screen densities and renderer kinds through canvasPixelRatio and
 * compares the chosen ratio with a worked value. Each row names its case, and that name is printed
 * when the check fails.
 */
#include "app/web/CanvasSize.h"

#include <gtest/gtest.h>

namespace cueless {
namespace {

struct Case {
  const char* what;
  double cssWidth, cssHeight, devicePixelRatio;
  bool softwareRenderer;
  double expected;
};

TEST(CanvasSize, DensityFollowsTheScreenWithinItsCaps) {
  const Case cases[] = {
      {"a desktop page", 1280, 720, 1, false, 1},
      {"a laptop's double density", 1280, 720, 2, false, 1.5},  // 1920x1080
      {"a phone upright at three", 390, 844, 3, false, 2},
      {"a phone on its side at three", 844, 390, 3, false, 2},
      {"a tablet at two", 1024, 1366, 2, false, 1.2176},  // 2048x2732 would be 5.6 million pixels
      {"a big monitor at one", 2560, 1440, 1, false, 1},  // never below the page's pixels
      {"a zoomed-out page", 1280, 720, 0.8, false, 0.8},
      {"a page not laid out yet", 0, 0, 3, false, 2},
      {"a phone upright on a software rasteriser", 412, 839, 2.625, true, 1},
      {"a laptop's double density, software", 1280, 720, 2, true, 1},
      {"a zoomed-out page, software", 1280, 720, 0.8, true, 0.8},
  };
  // The tablet's value is rounded: sqrt(1920 * 1080 / (1024 * 1366)) is about 1.21755, so 1.2176
  // needs a tolerance, and 1e-4 covers it.
  for (const Case& c : cases)
    EXPECT_NEAR(canvasPixelRatio(c.cssWidth, c.cssHeight, c.devicePixelRatio, c.softwareRenderer), c.expected,
                1e-4)
        << c.what;
}

}  // namespace
}  // namespace cueless
