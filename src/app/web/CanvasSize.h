#pragma once
// How many device pixels the canvas draws for each of the page's pixels. A phone's screen
// packs two or three to the page's one: at three the world would cost nine times the
// page's pixels for a sharpness the eye hardly tells from two, so the ratio stops at two and
// the drawing buffer at a full-HD frame's pixels, but never below the page's own pixels
// (or the screen's, on a page zoomed out). A software rasteriser pays for every device pixel
// as much as for the page's own: there the canvas draws one a page pixel, as a phone's
// page at two ran at half the frame rate (docs/PERFORMANCE.md).
#include <algorithm>
#include <cmath>

namespace cueless {

inline constexpr double kMaxPixelRatio = 2;
inline constexpr double kMaxSoftwarePixelRatio = 1;
inline constexpr double kMaxCanvasPixels = 1920.0 * 1080.0;

inline double canvasPixelRatio(double cssWidth, double cssHeight, double devicePixelRatio,
                               bool softwareRenderer) {
  const double area = cssWidth * cssHeight;
  double ratio = std::min(devicePixelRatio, softwareRenderer ? kMaxSoftwarePixelRatio : kMaxPixelRatio);
  if (area > 0) ratio = std::min(ratio, std::sqrt(kMaxCanvasPixels / area));
  return std::max(ratio, std::min(devicePixelRatio, 1.0));
}

}  // namespace cueless
