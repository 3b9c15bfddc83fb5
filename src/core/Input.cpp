/*
 * Reports fingers resting on the UI and ramps abrupt input into gradual values. AxisSmoother eases
 * one axis; KeyTilt merges arrows and stick into a tilt vector. Both carry their value between
 * updates, so each call continues from the last.
 */
#include "core/Input.h"

#include <cmath>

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
  // A full push from rest takes a third of a second.
  value_ = moveTowards(value_, target, kUnitsPerSecond * std::max(dt, 0.0f));
  return value_;
}

Vec3 KeyTilt::update(const InputState& input, Vec2 stick, float dt) {
  dt = std::max(dt, 0.0f);
  std::array<float, kArrows.size()> pressed{};
  for (std::size_t i = 0; i < kArrows.size(); ++i) {
    if (input.keyDown(kArrows[i])) tapLeft_[i] = kTapSeconds;
    pressed[i] = input.key(kArrows[i]) || tapLeft_[i] > 0 ? 1.0f : 0.0f;
    // Counted down after use, so even a brief tap registers in this update.
    tapLeft_[i] = std::max(0.0f, tapLeft_[i] - dt);
  }
  Vec2 target = Vec2{pressed[0] - pressed[1], pressed[2] - pressed[3]} + stick;
  target = glm::clamp(target * kMaxTilt, Vec2{-kMaxTilt}, Vec2{kMaxTilt});
  const float step = kTiltRate * dt;
  tilt_ = {moveTowards(tilt_.x, target.x, step), moveTowards(tilt_.y, target.y, step)};
  // Completes a unit vector; the max keeps the root real if the squares exceed 1.
  const float z = -std::sqrt(std::max(0.0f, 1.0f - tilt_.x * tilt_.x - tilt_.y * tilt_.y));
  return {tilt_.x, tilt_.y, z};
}

}  // namespace cueless
