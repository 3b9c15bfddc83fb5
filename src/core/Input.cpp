#include "core/Input.h"

#include <algorithm>

namespace cueless {

bool InputState::isOverUi(int fingerId) const {
  return std::any_of(touches_.begin(), touches_.end(),
                     [&](const Touch& t) { return t.fingerId == fingerId && t.overUi; });
}

float AxisSmoother::update(float target, float dt) {
  constexpr float kUnitsPerSecond = 3;
  // A reversal starts from rest at once, so the ball answers a flick of direction.
  if (target * value_ < 0) value_ = 0;
  value_ = moveTowards(value_, target, kUnitsPerSecond * std::max(dt, 0.0f));
  return value_;
}

}  // namespace cueless
