#include "app/web/CanvasSize.h"

#include <gtest/gtest.h>

namespace cueless {
namespace {

struct Case {
  const char* what;
  double cssWidth, cssHeight, devicePixelRatio;
  double expected;
};

TEST(CanvasSize, DrawsSharpButNeverMoreThanAFullHdFrame) {
  const Case cases[] = {
      {"a desktop page", 1280, 720, 1, 1},
      {"a laptop's double density", 1280, 720, 2, 1.5},  // 1920x1080
      {"a phone upright at three", 390, 844, 3, 2},
      {"a phone on its side at three", 844, 390, 3, 2},
      {"a tablet at two", 1024, 1366, 2, 1.2176},  // 2048x2732 would be 5.6 million pixels
      {"a big monitor at one", 2560, 1440, 1, 1},  // never below the page's pixels
      {"a zoomed-out page", 1280, 720, 0.8, 0.8},
      {"a page not laid out yet", 0, 0, 3, 2},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(canvasPixelRatio(c.cssWidth, c.cssHeight, c.devicePixelRatio), c.expected, 1e-4) << c.what;
}

}  // namespace
}  // namespace cueless
