/*
 * Drives the on-screen joystick of a loaded level with touches and checks the direction and knob
 * position they give, the jump on a double tap, and where the stick and the two counters sit in
 * different screen orientations. Stick puts a touch into the input service and then calls the
 * joystick's handler directly, so a press acts at once, while the player's steering and the layout
 * are read after an engine frame. Table-driven tests build a new level per row, so rows share no
 * state.
 */
#include "player/VirtualJoystick.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/LevelScene.h"

namespace cueless {
namespace {

using testing::FakeBody;
using testing::LevelFixture;

// A level in play; the stick's background is 200 units square at (100, 100)
// with its pivot at the bottom left (the fixture's), on a screen without
// canvas scaling.
struct Stick : LevelFixture {
  VirtualJoystick* stick = nullptr;
  explicit Stick(const char* scene = "UK8Ball") {
    load(scene);
    get<CameraController>().cameraIsSwooping = true;
    engine.frame();
    stick = &get<VirtualJoystick>();
  }
  // The touch goes into the input service before the handler runs, because a double tap counts
  // only while the input reports a touch over the UI; the last field, true, says that this one is.
  void press(Vec2 at, int finger = 0) {
    engine.services.input.setTouches({{finger, TouchPhase::Began, at, Vec2(0), true}});
    stick->onPress({finger, at});
  }
  void move(Vec2 at, int finger = 0) {
    engine.services.input.setTouches({{finger, TouchPhase::Moved, at, Vec2(0), true}});
    stick->onMove({finger, at});
  }
  void release(Vec2 at, int finger = 0) {
    engine.services.input.setTouches({{finger, TouchPhase::Ended, at, Vec2(0), true}});
    stick->onRelease({finger, at});
  }
};

// A touch at `at` and the direction expected from it: screen x becomes direction.x, screen y
// becomes direction.z, and direction.y stays 0.
struct DeflectCase {
  Vec2 pivot;
  Vec2 at;
  Vec3 direction;
};

class Deflection : public ::testing::TestWithParam<DeflectCase> {};

TEST_P(Deflection, MapsTheBackgroundOntoMinusOneToOneAndCapsTheLength) {
  const DeflectCase c = GetParam();
  Stick s;
  UiRect& rect = s.stick->joystickBackground->rect;
  // Keep the background where it is while its pivot moves.
  rect.anchoredPosition = Vec2(100, 100) + c.pivot * 200.0f;
  rect.pivot = c.pivot;
  // With the background spanning 100 to 300 on both axes, the deflection is (at - 200) / 100 per
  // axis: a touch at x = 250 gives 0.5, and x = 400 gives 2, which the length cap brings back to
  // 1.
  s.press(c.at);
  EXPECT_TRUE(s.stick->joystickIsDragging);
  EXPECT_NEAR(glm::distance(s.stick->InputDirection(), c.direction), 0.0f, 1e-5f);
  const Vec2 knob = s.stick->joystickCursorTransform->anchoredPosition;
  // At full deflection the knob travels a third of the background's 200 units, so 0.5 puts it 33.3
  // units from the centre.
  EXPECT_NEAR(knob.x, c.direction.x * 200 / 3, 1e-3f);
  EXPECT_NEAR(knob.y, c.direction.z * 200 / 3, 1e-3f);
}

// A corner touch at (300, 300) deflects by (1, 1), length 1.414; scaled back to length 1, each
// component is 0.707.
const float kDiagonal = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(
    Table, Deflection,
    ::testing::Values(DeflectCase{{0, 0}, {200, 200}, {0, 0, 0}},  // the centre
                      DeflectCase{{0, 0}, {300, 200}, {1, 0, 0}},  // the right edge
                      DeflectCase{{0, 0}, {400, 200}, {1, 0, 0}},  // twice as far: capped
                      DeflectCase{{0, 0}, {250, 200}, {0.5f, 0, 0}},
                      DeflectCase{{0, 0}, {200, 100}, {0, 0, -1}},                 // the bottom edge
                      DeflectCase{{0, 0}, {300, 300}, {kDiagonal, 0, kDiagonal}},  // a corner
                      DeflectCase{{1, 1}, {300, 200}, {1, 0, 0}},                  // pivot at the top right
                      DeflectCase{{1, 1}, {150, 250}, {-0.5f, 0, 0.5f}},
                      DeflectCase{{1, 0}, {200, 300}, {0, 0, 1}}));

// A press at the centre gives a zero direction, and the player then takes its direction from the
// axes, here -1 on x, even though the drag is on.
TEST(Joystick, AtTheCentreTheKeysGovernAgainThoughTheStickIsHeld) {
  Stick s;
  s.engine.services.input.setAxes(-1, 0);
  s.press({200, 200});
  s.engine.frame();
  EXPECT_TRUE(s.stick->joystickIsDragging);
  EXPECT_EQ(s.get<PlayerController>().dir, Vec3(-1, 0, 0));
}

TEST(Joystick, MovesFollowTheFingerAndTheReleaseCentresTheKnob) {
  Stick s;
  s.press({200, 200});
  s.move({300, 200});
  EXPECT_EQ(s.stick->InputDirection(), Vec3(1, 0, 0));
  s.release({300, 200});
  EXPECT_EQ(s.stick->InputDirection(), Vec3(0));
  EXPECT_FALSE(s.stick->joystickIsDragging);
  EXPECT_EQ(s.stick->joystickCursorTransform->anchoredPosition, Vec2(0));
}

TEST(Joystick, ALetGoWhileThePauseMenuHadItSwitchedOffLeavesNoDirection) {
  Stick s;
  auto& manager = s.get<LevelManager>();
  manager.countdownDone = true;
  s.press({300, 200});
  s.engine.frame();
  ASSERT_EQ(s.stick->InputDirection(), Vec3(1, 0, 0));
  manager.TogglePauseMenu();
  // Only the input service hears of this release; onRelease isn't called, so the joystick has to
  // learn from the touch list that its finger has gone.
  s.engine.services.input.setTouches({{0, TouchPhase::Ended, {300, 200}, Vec2(0), true}});
  s.engine.frame();  // the stick is off: no release reaches it
  s.engine.services.input.setTouches({});
  s.engine.frame();
  EXPECT_EQ(s.stick->InputDirection(), Vec3(0)) << "nothing holds it";
  manager.Resume();
  auto* body = dynamic_cast<FakeBody*>(s.get<PlayerController>().rb);
  // Forces from before this point are dropped, so the loop below sees just the three frames that
  // follow; it also passes when nothing was pushed at all.
  body->forces.clear();
  s.engine.frames(3);
  EXPECT_FALSE(s.stick->joystickIsDragging);
  EXPECT_EQ(s.stick->joystickCursorTransform->anchoredPosition, Vec2(0));
  for (const auto& f : body->forces) EXPECT_EQ(f.force, Vec3(0));
}

TEST(Joystick, AThumbStillHeldThroughThePauseKeepsSteering) {
  Stick s;
  auto& manager = s.get<LevelManager>();
  s.press({300, 200});
  s.engine.frame();
  manager.TogglePauseMenu();
  s.engine.services.input.setTouches({{0, TouchPhase::Stationary, {300, 200}, Vec2(0), true}});
  s.engine.frame();
  manager.Resume();
  s.engine.frame();
  EXPECT_EQ(s.stick->InputDirection(), Vec3(1, 0, 0));
}

TEST(Joystick, DoubleTapJumpsWithinTheWindowEndIncluded) {
  // The time between the taps is frames * dt: 4 * 0.05 = 0.2 s and 2 * 0.125 = 0.25 s still jump,
  // 2 * 0.13 = 0.26 s doesn't. 0.125 is exact in binary, so the second row lands right on the end
  // of the window.
  for (auto [frames, dt, jumps] : {std::tuple{4, 0.05f, true}, {2, 0.125f, true}, {2, 0.13f, false}}) {
    Stick s;
    s.engine.frames(30);
    auto* body = dynamic_cast<FakeBody*>(s.get<PlayerController>().rb);
    s.press({200, 200});
    s.release({200, 200});
    s.engine.services.input.setTouches({});
    s.engine.frames(frames, dt);
    body->forces.clear();
    s.press({200, 200});
    EXPECT_EQ(body->forces.size(), jumps ? 1u : 0u) << frames * dt;
  }
}

TEST(Joystick, NoDoubleTapWithoutATouchOverTheUi) {
  Stick s;
  s.engine.frames(30);
  auto* body = dynamic_cast<FakeBody*>(s.get<PlayerController>().rb);
  // Two presses whose touch isn't over the UI, then a third with no touch listed at all; none of
  // them may push the body.
  for (bool overUi : {false, false}) {
    s.engine.services.input.setTouches({{0, TouchPhase::Began, {200, 200}, Vec2(0), overUi}});
    s.stick->onPress({0, {200, 200}});
    s.engine.frame();
  }
  s.engine.services.input.setTouches({});
  s.stick->onPress({0, {200, 200}});
  EXPECT_TRUE(body->forces.empty());
}

// Each anchor is the value expected for anchorMin, anchorMax and pivot alike, so a negative x, as
// in {-10, 10}, means inward from the right edge.
struct LayoutCase {
  ScreenOrientation screen;
  bool alignLeft;
  Vec2 stickAnchor, stickAt, ballsAnchor, ballsAt, shotsAnchor, shotsAt;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PlacesTheStickAndTheTwoCornersEveryFrame) {
  const LayoutCase c = GetParam();
  Stick s;
  s.engine.services.input.setDeviceOrientation(DeviceOrientation::Unknown);  // the test sets the screen
  s.engine.services.input.setScreenOrientation(c.screen);
  s.stick->joystickAlignLeft = c.alignLeft;
  s.engine.frame();
  auto check = [](const UiRect& r, Vec2 anchor, Vec2 at) {
    EXPECT_EQ(r.anchorMin, anchor);
    EXPECT_EQ(r.anchorMax, anchor);
    EXPECT_EQ(r.pivot, anchor);
    EXPECT_EQ(r.anchoredPosition, at);
  };
  check(*s.stick->joystickContainerTransform, c.stickAnchor, c.stickAt);
  check(*s.stick->ballsLeftContainerTransform, c.ballsAnchor, c.ballsAt);
  check(*s.stick->shotsTakenContainerTransform, c.shotsAnchor, c.shotsAt);
}

using SO = ScreenOrientation;
const Vec2 kBottomLeft{0, 0}, kBottomRight{1, 0}, kBottomCentre{0.5f, 0};

// Portrait puts the stick at the bottom centre whatever joystickAlignLeft says. In landscape the
// flag picks the stick's side, and the counters swap with it: the balls go to the corner opposite
// the stick, the shots to its own.
INSTANTIATE_TEST_SUITE_P(
    Table, Layout,
    ::testing::Values(
        LayoutCase{
            SO::Portrait, true, kBottomCentre, {0, 50}, kBottomLeft, {10, 10}, kBottomRight, {-10, 10}},
        LayoutCase{SO::PortraitUpsideDown,
                   false,
                   kBottomCentre,
                   {0, 50},
                   kBottomLeft,
                   {10, 10},
                   kBottomRight,
                   {-10, 10}},
        LayoutCase{
            SO::LandscapeLeft, true, kBottomLeft, {50, 50}, kBottomRight, {-10, 10}, kBottomLeft, {10, 10}},
        LayoutCase{
            SO::LandscapeRight, true, kBottomLeft, {50, 50}, kBottomRight, {-10, 10}, kBottomLeft, {10, 10}},
        LayoutCase{SO::LandscapeLeft,
                   false,
                   kBottomRight,
                   {-50, 50},
                   kBottomLeft,
                   {10, 10},
                   kBottomRight,
                   {-10, 10}}));

TEST(Layout, AnotherOrientationMovesNothing) {
  Stick s;
  s.engine.services.input.setDeviceOrientation(DeviceOrientation::Unknown);
  s.engine.services.input.setScreenOrientation(ScreenOrientation::AutoRotation);
  UiRect& stick = *s.stick->joystickContainerTransform;
  stick = UiRect{};
  s.engine.frame();
  EXPECT_EQ(stick.anchorMin, UiRect{}.anchorMin);
  EXPECT_EQ(stick.anchoredPosition, UiRect{}.anchoredPosition);
}

TEST(Layout, TurningToLandscapeMovesTheStickByTheNextFrame) {
  // Stick isn't used because its constructor loads the scene, and here the device must be in
  // portrait before the load.
  LevelFixture level;
  level.engine.services.input.setDeviceOrientation(DeviceOrientation::Portrait);
  level.load("UK8Ball");
  level.get<CameraController>().cameraIsSwooping = true;
  level.engine.frame();
  UiRect& stick = *level.get<VirtualJoystick>().joystickContainerTransform;
  EXPECT_EQ(stick.anchorMin, kBottomCentre);
  level.engine.services.input.setDeviceOrientation(DeviceOrientation::LandscapeLeft);
  level.engine.frames(2);  // the screen turns with the device, then the layout follows
  EXPECT_EQ(stick.anchorMin, kBottomLeft);
}

}  // namespace
}  // namespace cueless
