#include "app/autopilot/JumpFlight.h"

#include <cmath>
#include <limits>

namespace cueless {

namespace {
// Above a ball's height by this much: the drag and the first step's loss make
// the real flight a little lower than the free one.
constexpr float kHeightMargin = 0.1f;
}  // namespace

JumpFlight::JumpFlight(float rise, float gravity, float ballRadius)
    : radius_(ballRadius), apex_(gravity > 0 ? rise / gravity : 0) {
  // rise * t - gravity * t^2 / 2 = height, for the two times it is crossed.
  const float height = 2 * ballRadius + kHeightMargin;
  const float discriminant = rise * rise - 2 * gravity * height;
  if (gravity <= 0 || rise <= 0 || discriminant <= 0) return;
  up_ = (rise - std::sqrt(discriminant)) / gravity;
  down_ = (rise + std::sqrt(discriminant)) / gravity;
}

float JumpFlight::slowestSpeed() const {
  // Up over a diameter either side of the jumped ball's centre.
  return clears() ? 4 * radius_ / (down_ - up_) : std::numeric_limits<float>::infinity();
}

}  // namespace cueless
