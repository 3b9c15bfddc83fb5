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

// Up tilts towards +y at 2 g/s; every press counts for at least a tenth of a
// second, so a tap that went down and up between two frames tilts as a brisk
// keystroke does, and a longer hold ends when the key comes up.
TEST(KeyTilt, EveryPressTiltsForAtLeastAKeystroke) {
  struct Step {
    bool held, wentDown;
    float dt, tiltY;
  };
  const std::vector<Step> steps{
      {false, true, 0.05f, 0.1f},                                // a tap within one frame
      {false, false, 0.05f, 0.2f},                               // still a keystroke's length
      {false, false, 0.05f, 0.1f},                               // then eases back
      {false, false, 0.05f, 0.0f}, {true, true, 0.05f, 0.1f},    // a hold longer than a tap
      {true, false, 0.1f, 0.3f},   {false, false, 0.05f, 0.2f},  // eases back the frame it is let go
      {false, false, 0.1f, 0.0f},
  };
  KeyTilt tilt;
  InputState input;
  int k = 0;
  for (const Step& s : steps) {
    input.setKey(Key::Up, s.held, s.wentDown);
    const Vec3 g = tilt.update(input, Vec2{0}, s.dt);
    EXPECT_NEAR(g.y, s.tiltY, 1e-5f) << "step " << k++;
    EXPECT_NEAR(g.x * g.x + g.y * g.y + g.z * g.z, 1.0f, 1e-5f);
  }
  input.setKey(Key::Up, false, true);
  tilt.update(input, Vec2{0}, 0.01f);
  tilt.reset();
  input.setKey(Key::Up, false, false);
  EXPECT_FLOAT_EQ(tilt.update(input, Vec2{0}, 0.05f).y, 0.0f) << "a reset forgets a tap";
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
