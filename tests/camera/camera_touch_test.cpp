/*
 * Drives CameraTouch with scripted touches and checks the yaw in currentX, the pitch in currentY
 * and where the camera ends up. Orbit loads a level with the swoop skipped, and each call to
 * touches replaces the finger list and runs one frame, so a gesture is a row of calls: Began, then
 * Moved, then Stationary. A swipe is measured from the touch-down point, so a finger held still
 * away from it keeps turning the camera.
 */
#include "camera/CameraTouch.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/LevelScene.h"

namespace cueless {
namespace {

using testing::LevelFixture;

// A level with the orbit camera on from the first frame (no swoop).
struct Orbit : LevelFixture {
  CameraTouch* camera = nullptr;
  Orbit() {
    load("UK8Ball");
    // Set before the first frame, which would otherwise start the swoop and switch CameraTouch
    // off.
    get<CameraController>().cameraIsSwooping = true;
    engine.frame();
    camera = &get<CameraTouch>();
  }
  void touches(std::vector<Touch> list, float dt = 1.0f / 60) {
    engine.services.input.setTouches(std::move(list));
    engine.frame(dt);
  }
};

Touch touch(int finger, TouchPhase phase, Vec2 at, bool overUi = false) {
  return {finger, phase, at, Vec2(0), overUi};
}

struct SwipeCase {
  Vec2 moveBy;  // from the touch-down point
  float yawPerSecond, pitchPerSecond;
};

class Swipe : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(Swipe, TurnsOutsideTheDeadBandAtARateSetByTheDistance) {
  const SwipeCase c = GetParam();
  Orbit o;
  o.camera->currentY = 40;
  const Vec2 start(900, 500);
  o.touches({touch(3, TouchPhase::Began, start)});
  o.touches({touch(3, TouchPhase::Moved, start + c.moveBy)});
  // Read after the Moved frame, so only the Stationary frame is measured. That one lasts 1/6 s,
  // hence the factor 6: 26 pixels at 0.25 degrees per second each give 6.5.
  const float x = o.camera->currentX, y = o.camera->currentY;
  o.touches({touch(3, TouchPhase::Stationary, start + c.moveBy)}, 0.5f / 3);
  EXPECT_NEAR((o.camera->currentX - x) * 6, c.yawPerSecond, 1e-3f);
  EXPECT_NEAR((o.camera->currentY - y) * 6, c.pitchPerSecond, 1e-3f);
}

// The dead band works per axis and includes 25: the diagonal (-25, 25) is some 35 pixels long and
// still does nothing.
INSTANTIATE_TEST_SUITE_P(Table, Swipe,
                         ::testing::Values(SwipeCase{{25, 0}, 0, 0}, SwipeCase{{-25, 25}, 0, 0},
                                           SwipeCase{{26, 0}, 6.5f, 0},  // to the right: yaw up
                                           SwipeCase{{-26, 0}, -6.5f, 0},
                                           SwipeCase{{0, 100}, 0, -5.0f},  // up: the camera goes down
                                           SwipeCase{{0, -100}, 0, 5.0f}));

TEST(OrbitCamera, InvertedDragsTurnTheOtherWay) {
  Orbit o;
  o.camera->invertX = -1;
  o.camera->invertY = -1;
  o.camera->currentY = 40;
  o.touches({touch(1, TouchPhase::Began, {900, 500})});
  o.touches({touch(1, TouchPhase::Moved, {1000, 600})});
  const float x = o.camera->currentX, y = o.camera->currentY;
  o.touches({touch(1, TouchPhase::Stationary, {1000, 600})});
  EXPECT_LT(o.camera->currentX, x);
  EXPECT_GT(o.camera->currentY, y);
}

TEST(OrbitCamera, PitchStaysWithinItsLimits) {
  for (float dy : {3000.0f, -3000.0f}) {
    Orbit o;
    o.touches({touch(1, TouchPhase::Began, {900, 500})});
    o.touches({touch(1, TouchPhase::Moved, {900, 500 + dy})});
    // 3000 pixels at 0.05 degrees per second each would turn 150 degrees a second, 300 over these
    // 120 frames, so the limit is reached and then leaned on.
    for (int i = 0; i < 120; ++i) {
      o.touches({touch(1, TouchPhase::Stationary, {900, 500 + dy})});
      ASSERT_GE(o.camera->currentY, CameraTouch::Y_ANGLE_MIN);
      ASSERT_LE(o.camera->currentY, CameraTouch::Y_ANGLE_MAX);
    }
    EXPECT_EQ(o.camera->currentY, dy > 0 ? CameraTouch::Y_ANGLE_MIN : CameraTouch::Y_ANGLE_MAX);
  }
}

TEST(OrbitCamera, DoubleTapOutsideTheUiSwingsToTheOtherSideStrictlyInsideTheWindow) {
  // Three taps make two gaps. At 4 * 0.05 = 0.2 s both count and turn 360 degrees in all, so the
  // second tap closes one pair and opens the next, and currentX isn't wrapped. Gaps of 0.25 s and
  // 0.3 s are too long.
  for (auto [gapFrames, dt, turns] : {std::tuple{4, 0.05f, 2}, {2, 0.125f, 0}, {3, 0.1f, 0}}) {
    Orbit o;
    o.engine.frames(30);  // well after the start of the run
    const float x = o.camera->currentX;
    for (int tap = 0; tap < 3; ++tap) {
      o.touches({touch(tap, TouchPhase::Began, {900, 500})}, dt);
      o.touches({}, dt);
      for (int i = 2; i < gapFrames; ++i) o.touches({}, dt);
    }
    EXPECT_FLOAT_EQ(o.camera->currentX - x, 180.0f * static_cast<float>(turns)) << gapFrames * dt;
  }
}

TEST(OrbitCamera, AFingerOverTheUiNeverTurnsTheCamera) {
  Orbit o;
  const float x = o.camera->currentX;
  o.touches({touch(1, TouchPhase::Began, {900, 500}, true)});
  // A second Began one frame later would be quick enough for a double tap on the view.
  o.touches({touch(1, TouchPhase::Began, {900, 500}, true)});
  o.touches({touch(1, TouchPhase::Moved, {500, 500}, true)});
  o.touches({touch(1, TouchPhase::Stationary, {500, 500}, true)});
  EXPECT_EQ(o.camera->currentX, x);
  EXPECT_EQ(o.camera->fingerJoystickMoved, 1);
}

TEST(OrbitCamera, AJoystickFingerSlidingOntoTheViewDoesNotTurnItWhileTheStickIsHeld) {
  Orbit o;
  auto& stick = o.get<VirtualJoystick>();
  // Finger 0 goes down on the stick, drags over it, then slides off onto the view.
  const Vec2 onStick(150, 150);
  o.engine.services.input.setTouches({touch(0, TouchPhase::Began, onStick, true)});
  stick.onPress({0, onStick});
  o.engine.frame();
  o.touches({touch(0, TouchPhase::Moved, onStick + Vec2(20, 0), true)});
  // Dragging the stick divides the camera's usual 0.25 and 0.05 by 1.5.
  EXPECT_EQ(o.camera->sensitivityX, 0.25f / 1.5f);
  EXPECT_EQ(o.camera->sensitivityY, 0.05f / 1.5f);
  const float x = o.camera->currentX;
  o.touches({touch(0, TouchPhase::Moved, {900, 500})});
  o.touches({touch(0, TouchPhase::Stationary, {900, 500})});
  // The finger is now 750 pixels to the right of its start, far outside the dead band, yet it
  // still belongs to the stick.
  EXPECT_EQ(o.camera->SwipeDir(), Vec2(0));
  EXPECT_EQ(o.camera->currentX, x);
}

TEST(OrbitCamera, LiftingAnyFingerStopsTheTurnUntilTheCameraFingerMovesAgain) {
  Orbit o;
  o.touches({touch(1, TouchPhase::Began, {900, 500})});
  o.touches({touch(1, TouchPhase::Moved, {700, 500}), touch(2, TouchPhase::Began, {100, 100}, true)});
  // SwipeDir is the touch-down point minus the current one: 900 - 700 = 200.
  EXPECT_EQ(o.camera->SwipeDir(), Vec2(200, 0));
  o.touches({touch(1, TouchPhase::Stationary, {700, 500}), touch(2, TouchPhase::Ended, {100, 100}, true)});
  const float x = o.camera->currentX;
  o.touches({touch(1, TouchPhase::Stationary, {700, 500})});
  EXPECT_EQ(o.camera->currentX, x);
  o.touches({touch(1, TouchPhase::Moved, {690, 500})});
  // The touch-down point outlives the stop: 900 - 690 = 210, not the 10 pixels moved since.
  EXPECT_EQ(o.camera->SwipeDir(), Vec2(210, 0));
}

TEST(OrbitCamera, TouchesAreIgnoredWhilePaused) {
  Orbit o;
  o.get<LevelManager>().TogglePauseMenu();
  const float x = o.camera->currentX, y = o.camera->currentY;
  o.touches({touch(1, TouchPhase::Began, {900, 500})});
  o.touches({touch(1, TouchPhase::Moved, {100, 100})});
  o.touches({touch(1, TouchPhase::Stationary, {100, 100})});
  EXPECT_EQ(o.camera->currentX, x);
  EXPECT_EQ(o.camera->currentY, y);
  EXPECT_EQ(o.camera->SwipeDir(), Vec2(0));
}

TEST(OrbitCamera, PlacedOnASphereAroundTheBallLookingAtIt) {
  Orbit o;
  o.engine.frame();
  const Vec3 ball = o.engine.scene().find("PlayerBall")->position();
  SceneObject& cam = *o.engine.scene().find("MainCamera");
  EXPECT_EQ(o.camera->currentY, 30.0f);
  EXPECT_EQ(o.camera->Zdistance, 5.0f);
  // Pitch 30 at distance 5 puts the camera 5 sin 30 = 2.5 above the ball and 5 cos 30 = 4.3301
  // behind it.
  EXPECT_NEAR(cam.position().y - ball.y, 2.5f, 1e-4f);
  EXPECT_NEAR(ball.z - cam.position().z, 4.3301f, 1e-3f);
  EXPECT_NEAR(glm::dot(cam.forward(), glm::normalize(ball - cam.position())), 1.0f, 1e-5f);

  o.camera->CamRotate180();
  o.engine.frame();
  EXPECT_NEAR(cam.position().z - ball.z, 4.3301f, 1e-3f);  // now in front, looking back
}

TEST(OrbitCamera, FollowsTheDeviceIntoPortraitAndMovesBack) {
  Orbit o;
  o.engine.prefs.setInt("CamDistance", 0);
  // The toggle is set to match the preference without running its change handler.
  o.get<Settings>().cameraDistanceToggle->setValueWithoutNotify(0);
  o.engine.frame();
  EXPECT_EQ(o.camera->Zdistance, 4.0f);
  o.engine.services.input.setDeviceOrientation(DeviceOrientation::Portrait);
  o.engine.frame();
  EXPECT_EQ(o.engine.services.input.screenOrientation(), ScreenOrientation::Portrait);
  // Upright adds 1 to the distance of 4 that setting 0 gives.
  EXPECT_EQ(o.camera->Zdistance, 5.0f);
}

}  // namespace
}  // namespace cueless
