/*
 * Checks the opening camera swoop and the choice of play position. The easing tests call Ease and
 * EaseStep directly as plain arithmetic; the others load a level, step the engine frame by frame
 * and read the camera and the components it hands over to. Orientation and distance setting have
 * to be in place before the first frame, because that frame works out where the swoop will end.
 */
#include "camera/CameraController.h"

#include <gtest/gtest.h>

#include "fixtures/LevelScene.h"

namespace cueless {
namespace {

using testing::LevelFixture;

TEST(SwoopEasing, SmootherStepCurve) {
  EXPECT_EQ(CameraController::Ease(0), 0.0f);
  EXPECT_EQ(CameraController::Ease(1), 1.0f);
  EXPECT_FLOAT_EQ(CameraController::Ease(0.5f), 0.5f);
  // The curve is 6t^5 - 15t^4 + 10t^3: at 0.25 that is 0.00586 - 0.05859 + 0.15625 = 0.10352.
  EXPECT_FLOAT_EQ(CameraController::Ease(0.25f), 0.103515625f);
  // Flat at both ends: a tiny step moves by far less than its own size.
  EXPECT_LT(CameraController::Ease(0.01f), 1e-5f);
  EXPECT_GT(CameraController::Ease(0.99f), 1.0f - 1e-5f);
}

TEST(SwoopEasing, ReachesThePoseHalfwayAndHoldsIt) {
  // Each call moves its time step from remaining to elapsed and eases their ratio. From 5 s in
  // steps of 1.25 s the ratios are 1.25/3.75, 2.5/2.5 and 3.75/1.25, held at 1 from the second on;
  // the last call, with nothing remaining, still gives 1.
  float remaining = CameraController::kSwoopSeconds, elapsed = 0;
  EXPECT_FLOAT_EQ(CameraController::EaseStep(remaining, elapsed, 1.25f),
                  CameraController::Ease(1.25f / 3.75f));
  EXPECT_FLOAT_EQ(CameraController::EaseStep(remaining, elapsed, 1.25f), 1.0f);  // 2.5 s in
  EXPECT_FLOAT_EQ(CameraController::EaseStep(remaining, elapsed, 1.25f), 1.0f);
  EXPECT_FLOAT_EQ(CameraController::EaseStep(remaining, elapsed, 1.25f), 1.0f);
  EXPECT_LE(remaining, 0.0f);
  // A stopped clock changes nothing.
  remaining = 4.0f;
  elapsed = 0.5f;
  EXPECT_FLOAT_EQ(CameraController::EaseStep(remaining, elapsed, 0), CameraController::Ease(0.5f / 4.0f));
  EXPECT_EQ(remaining, 4.0f);
  EXPECT_EQ(elapsed, 0.5f);
}

TEST(Swoop, FromTopDownToThePlayPoseIn150FramesAndTheHandOverAfter300) {
  LevelFixture level;
  Scene& scene = level.load("UK8Ball");
  SceneObject& cam = *scene.find("MainCamera");
  auto& controller = level.get<CameraController>();
  auto& touch = level.get<CameraTouch>();
  auto& manager = level.get<LevelManager>();
  auto& countdown = *level.get<StartCountdown>().animator;
  manager.countdownDone = true;
  level.engine.frame();
  EXPECT_FALSE(manager.countdownDone) << "the swoop clears it";
  EXPECT_FALSE(touch.enabled());
  EXPECT_NEAR(glm::distance(cam.position(), controller.camTopdownPos), 0.0f, 1e-3f);
  EXPECT_GT(glm::dot(cam.rotation(), controller._camTopdownRot), 0.99999f);

  const Vec3 play = controller.camPlayPos;
  int reached = 0;
  // Frame 1 has run already, so n counts the frames so far. The loop stops at the first frame on
  // the play position, about halfway through the swoop.
  for (int n = 2; n <= 299 && !reached; ++n) {
    level.engine.frame();
    if (glm::distance(cam.position(), play) < 1e-4f) reached = n;
  }
  EXPECT_NEAR(reached, 150, 1);
  // Brings the total to reached + 298 - reached = 298 frames, just short of the hand-over; three
  // more then pass frame 300.
  level.engine.frames(300 - 2 - reached);
  EXPECT_TRUE(controller.cameraIsSwooping);
  EXPECT_FALSE(countdown.isPlaying());
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // ignored.
  EXPECT_GT(glm::abs(glm::dot(cam.rotation(), controller._camPlayRot)), 0.99999f);
  level.engine.frames(3);
  EXPECT_FALSE(controller.cameraIsSwooping);
  EXPECT_TRUE(touch.enabled());
  EXPECT_EQ(countdown.currentState(), "Countdown");
}

TEST(Swoop, StandsStillWhileTheClockIsStopped) {
  LevelFixture level;
  Scene& scene = level.load("UK8Ball");
  level.engine.frames(60);
  level.get<LevelManager>().TogglePauseMenu();
  const Vec3 at = scene.find("MainCamera")->position();
  // 600 frames are twice the whole swoop, so any movement during the pause would show.
  level.engine.frames(600);
  EXPECT_EQ(scene.find("MainCamera")->position(), at);
  EXPECT_TRUE(level.get<CameraController>().cameraIsSwooping);
}

struct PlayPosCase {
  DeviceOrientation device;
  int setting;
  Vec3 expected;
};

class PlayPosition : public ::testing::TestWithParam<PlayPosCase> {};

TEST_P(PlayPosition, ByOrientationAndDistanceSetting) {
  const PlayPosCase c = GetParam();
  LevelFixture level;
  level.engine.services.input.setDeviceOrientation(c.device);
  level.engine.prefs.setInt("CamDistance", c.setting);
  level.load("UK8Ball");
  auto& controller = level.get<CameraController>();
  // A marker that shows whether the first frame replaced the position: setting 3 has no distance
  // of its own and leaves 7, 7, 7.
  controller.camPlayPos = Vec3(7, 7, 7);  // the level data's
  level.engine.frame();
  EXPECT_EQ(controller.camPlayPos, c.expected);
}

// Each step lies about one unit further out: 0.5 up and 0.866 back. Holding the device upright
// adds one step to the setting, so kFarther takes setting 2 and an upright device.
const Vec3 kNear{0, 1.03925f, -10.91393f}, kMiddle{0, 1.53925f, -11.78013f}, kFar{0, 2.03925f, -12.64615f},
    kFarther{0, 2.53925f, -13.51218f}, kLevelData{7, 7, 7};

INSTANTIATE_TEST_SUITE_P(Table, PlayPosition,
                         ::testing::Values(PlayPosCase{DeviceOrientation::LandscapeLeft, 0, kNear},
                                           PlayPosCase{DeviceOrientation::LandscapeRight, 1, kMiddle},
                                           PlayPosCase{DeviceOrientation::LandscapeLeft, 2, kFar},
                                           PlayPosCase{DeviceOrientation::Portrait, 0, kMiddle},
                                           PlayPosCase{DeviceOrientation::PortraitUpsideDown, 1, kFar},
                                           PlayPosCase{DeviceOrientation::Portrait, 2, kFarther},
                                           PlayPosCase{DeviceOrientation::LandscapeLeft, 3, kLevelData}));

TEST(PlayPosition, AFlatDeviceKeepsTheLastScreenOrientation) {
  LevelFixture level;
  level.engine.services.input.setScreenOrientation(ScreenOrientation::Portrait);
  level.engine.services.input.setDeviceOrientation(DeviceOrientation::FaceUp);
  level.load("UK8Ball");
  // No CamDistance is stored here, and the result is that of setting 1 held upright.
  level.engine.frame();
  EXPECT_EQ(level.get<CameraController>().camPlayPos, kFar);
}

}  // namespace
}  // namespace cueless
