#include "core/Input.h"

#include <gtest/gtest.h>

#include <vector>

namespace cueless {
namespace {

TEST(AxisSmoother, MovesAtThreeUnitsPerSecondAndSnapsThroughZeroOnReversal) {
  struct Step {
    float target, dt, value;
  };
  const std::vector<Step> steps{
      {1, 0.1f, 0.3f},    {1, 0.2f, 0.9f}, {1, 0.1f, 1.0f},  // reaches the target, never past it
      {-1, 0.1f, -0.3f},                                     // reversal: from 0, not from 1
      {0, 0.05f, -0.15f},                                    // releasing eases back, no snap
      {1, 0, 0},                                             // a reversal snaps even with no time
      {0.5f, 1, 0.5f},
  };
  AxisSmoother axis;
  for (const Step& s : steps)
    EXPECT_NEAR(axis.update(s.target, s.dt), s.value, 1e-5f) << s.target << " " << s.dt;
}

TEST(InputState, IsOverUiReadsTheFingersTouchThisFrame) {
  InputState input;
  Touch over{3, TouchPhase::Moved, {10, 10}};
  over.overUi = true;
  input.setTouches({{1, TouchPhase::Began, {5, 5}}, over});
  EXPECT_TRUE(input.isOverUi(3));
  EXPECT_FALSE(input.isOverUi(1));
  EXPECT_FALSE(input.isOverUi(7));  // no such finger
  input.setTouches({});
  EXPECT_FALSE(input.isOverUi(3));
}

}  // namespace
}  // namespace cueless

namespace cueless {
namespace {

// A text's wording follows how the player plays: the pad's while a pad is
// played, the mouse's without a touch screen, the touch's otherwise, and an
// empty wording gives way to the next.
TEST(InputWording, FollowsThePadTheMouseOrTheTouch) {
  const std::string tap = "Tap", click = "Click", pad = "Press A", none;
  const struct {
    bool touchScreen, fromPad;
    const std::string& mouse;
    const std::string& padText;
    const std::string& want;
  } cases[] = {
      {true, false, click, pad, tap}, {false, false, click, pad, click}, {false, true, click, pad, pad},
      {true, true, click, pad, pad},  {false, true, click, none, click}, {false, false, none, pad, tap},
  };
  for (const auto& c : cases) {
    InputState input;
    input.setTouchScreen(c.touchScreen);
    input.setFromPad(c.fromPad);
    EXPECT_EQ(input.wording(tap, c.mouse, c.padText), c.want) << c.touchScreen << c.fromPad;
  }
}

}  // namespace
}  // namespace cueless
