/*
 * Checks how the player's ball turns input into forces, and what it sets up on its first frame:
 * drag, spin limit, colour and glow. Play loads a level, keeps the camera still and marks the
 * countdown as done, so a test can set axes, keys or velocity, run frames of a chosen length and
 * read the fake body's force log. Physics steps come every 0.02 s and run before the frame's own
 * update, so the frame length decides how many steps see an input. Pushes are logged with mode
 * Force and jumps with Impulse, which is how the tests tell them apart.
 */
#include "player/PlayerController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixtures/LevelScene.h"

namespace cueless {
namespace {

using testing::FakeBody;
using testing::LevelFixture;

// A level in play with the camera held where the test puts it.
struct Play : LevelFixture {
  PlayerController* player = nullptr;
  FakeBody* body = nullptr;
  SceneObject* cam = nullptr;
  explicit Play(float jumpSpeed = 3.0f) {
    // Set before the load, since the first frame turns it into the player's jump vector.
    data.jumpSpeed = jumpSpeed;
    load("UK8Ball");
    // This and the disabled CameraTouch keep the camera from being turned by anything but the
    // test, as the push follows its heading.
    get<CameraController>().cameraIsSwooping = true;
    get<CameraTouch>().setEnabled(false);
    engine.frame();
    // Without this flag the ball is not pushed at all. It is set after the first frame, so that
    // frame adds nothing to the force log.
    get<LevelManager>().countdownDone = true;
    player = &get<PlayerController>();
    body = dynamic_cast<FakeBody*>(player->rb);
    cam = engine.scene().find("MainCamera");
  }
};

struct PushCase {
  Vec3 cameraEuler;
  Vec2 axes;
  Vec3 rotatedDir;
};

class PushDirection : public ::testing::TestWithParam<PushCase> {};

TEST_P(PushDirection, FollowsTheCameraHeadingInTheTablePlane) {
  const PushCase c = GetParam();
  Play p;
  p.cam->setRotation(euler(c.cameraEuler));
  p.engine.services.input.setAxes(c.axes.x, c.axes.y);
  p.body->forces.clear();
  p.engine.frame(0.02f);  // one physics step, with last frame's direction
  p.body->forces.clear();
  // The direction worked out at the end of the frame before is used by the step in this one.
  p.engine.frame(0.02f);
  EXPECT_NEAR(glm::distance(p.player->rotatedDir, c.rotatedDir), 0.0f, 1e-5f);
  ASSERT_EQ(p.body->forces.size(), 1u);
  EXPECT_EQ(p.body->forces[0].mode, ForceMode::Force);
  // The force is the direction times 2 times the step length, so a full push forward is 0.04 along
  // z.
  EXPECT_NEAR(glm::distance(p.body->forces[0].force, c.rotatedDir * 2.0f * 0.02f), 0.0f, 1e-6f);
}

// Each part of a unit vector at 45 degrees, about 0.7071.
const float kHalfRoot2 = std::sqrt(0.5f);

// The camera's pitch of 30 degrees does not weaken the push: forward is flattened and brought back
// to length 1, giving 1 rather than 0.87. A half-pressed axis does halve it.
INSTANTIATE_TEST_SUITE_P(
    Table, PushDirection,
    ::testing::Values(PushCase{{30, 0, 0}, {0, 1}, {0, 0, 1}}, PushCase{{30, 0, 0}, {1, 0}, {1, 0, 0}},
                      PushCase{{30, 90, 0}, {0, 1}, {1, 0, 0}}, PushCase{{30, 180, 0}, {0, 1}, {0, 0, -1}},
                      PushCase{{30, 0, 0}, {0.5f, 0}, {0.5f, 0, 0}},
                      PushCase{{0, 45, 0}, {0, 1}, {kHalfRoot2, 0, kHalfRoot2}},
                      // Diagonal keys push with strength √2.
                      PushCase{{0, 0, 0}, {1, 1}, {1, 0, 1}},
                      // Looking straight down, forward has no flat part: no push.
                      PushCase{{90, 0, 0}, {0, 1}, {0, 0, 0}}, PushCase{{30, 0, 0}, {0, 0}, {0, 0, 0}}));

TEST(Push, TheHeldJoystickWinsOverTheKeys) {
  Play p;
  p.cam->setRotation(euler(30, 0, 0));
  p.engine.services.input.setAxes(1, 0);
  auto& stick = p.get<VirtualJoystick>();
  const Vec2 top(200, 300);  // the background's top edge, centred
  // The touch in the input and the press on the stick share id 0, as they are the same finger.
  p.engine.services.input.setTouches({{0, TouchPhase::Began, top, Vec2(0), true}});
  stick.onPress({0, top});
  p.engine.frame();
  EXPECT_NEAR(glm::distance(p.player->rotatedDir, Vec3(0, 0, 1)), 0.0f, 1e-5f);
  // dir is the push before it is turned to the camera's heading. The camera has no yaw here, so it
  // equals rotatedDir, and the key's x of 1 is not mixed in.
  EXPECT_EQ(p.player->dir, Vec3(0, 0, 1));
}

TEST(Push, NoneBeforeTheCountdownEnds) {
  Play p;
  p.get<LevelManager>().countdownDone = false;
  p.engine.services.input.setAxes(0, 1);
  p.engine.frames(30);
  EXPECT_TRUE(p.body->forces.empty());
}

TEST(SpeedDrag, IsOneOverTheSpeedAboveAWalkingPace) {
  Play p;
  // The order matters, because a slow ball keeps the drag of the row before: 0.04 keeps 0.5, and
  // 0.05 keeps 0.1 where one over it would be 20. The limit itself therefore counts as slow.
  for (auto [speed, drag] :
       {std::pair{2.0f, 0.5f}, {0.04f, 0.5f}, {10.0f, 0.1f}, {0.05f, 0.1f}, {0.1f, 10.0f}}) {
    p.body->setVelocity({0, 0, speed});
    p.engine.frame();
    EXPECT_FLOAT_EQ(p.body->drag(), drag) << speed;
  }
}

struct JumpCase {
  bool ground;
  float rise;
  bool jumps;
};

class JumpRules : public ::testing::TestWithParam<JumpCase> {};

TEST_P(JumpRules, OnlyFromTheGroundAndNotWhileRisingFast) {
  const JumpCase c = GetParam();
  Play p;
  p.engine.physics.groundBelow = c.ground;
  p.engine.frame();
  p.body->setVelocity({0, c.rise, 0});
  // A physics step in play logs a push even when its direction is zero, so the log is cleared
  // after the last frame and holds only what Jump adds.
  p.body->forces.clear();
  p.engine.audio.takeRecords();
  p.player->Jump();
  ASSERT_EQ(p.body->forces.size(), c.jumps ? 1u : 0u);
  if (!c.jumps) return;
  EXPECT_EQ(p.body->forces[0].mode, ForceMode::Impulse);
  EXPECT_EQ(p.body->forces[0].force, Vec3(0, 3, 0));
  const auto records = p.engine.audio.takeRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].clip, "jumpCueHit");
  EXPECT_GE(records[0].pitch, 0.9f);
  EXPECT_LE(records[0].pitch, 1.1f);
}

// A rise of exactly 3 still allows a jump; 3.01 does not.
INSTANTIATE_TEST_SUITE_P(Table, JumpRules,
                         ::testing::Values(JumpCase{true, 0, true}, JumpCase{true, 3.0f, true},
                                           JumpCase{true, 3.01f, false}, JumpCase{false, 0, false}));

TEST(Jump, TheGroundProbeIsHalfAUnitDownFromTheBallsCentre) {
  Play p;
  p.engine.frame();
  EXPECT_EQ(p.engine.physics.lastRayOrigin, p.engine.scene().find("PlayerBall")->position());
  EXPECT_EQ(p.engine.physics.lastRayLength, 0.5f);
}

// The jump key is read in each physics step of the frame it went down in: a
// frame without a step loses the press, a frame with two tries twice (the
// second is refused once the first has the ball rising fast).
TEST(Jump, TheKeyCountsInEveryPhysicsStepOfItsFrame) {
  auto impulsesFor = [](float jumpSpeed, float dt) {
    Play p(jumpSpeed);
    auto& input = p.engine.services.input;
    p.engine.frame(0.015f);  // leaves the step accumulator part-filled
    p.body->forces.clear();
    p.body->setVelocity(Vec3(0));
    input.setKey(Key::Space, true, true);
    // Whatever the accumulator holds, 0.02 more brings one step and 0.04 brings two.
    p.engine.frame(dt);
    // The key stays held but no longer counts as just pressed, so the steps of the next three
    // frames must not jump.
    input.setKey(Key::Space, true, false);
    p.engine.frames(3, 0.02f);
    int count = 0;
    // The steps log ordinary pushes too, so only impulses are counted.
    for (const auto& f : p.body->forces) count += f.mode == ForceMode::Impulse;
    return count;
  };
  EXPECT_EQ(impulsesFor(3.0f, 0.001f), 0);  // no step in the frame
  EXPECT_EQ(impulsesFor(3.0f, 0.02f), 1);   // one step
  // After the first impulse a rise of 2 is under the limit of 3, while the 4 of the next line is
  // over it.
  EXPECT_EQ(impulsesFor(2.0f, 0.04f), 2);   // two steps, still slow enough to jump again
  EXPECT_EQ(impulsesFor(4.0f, 0.04f), 1);   // two steps, the second refused
}

TEST(Jump, APressWhilePausedIsDropped) {
  Play p;
  auto& input = p.engine.services.input;
  p.get<LevelManager>().TogglePauseMenu();
  input.setKey(Key::Space, true, true);
  p.engine.frame();
  // The press has to end before Resume, or the first frame in play would see it as new.
  input.setKey(Key::Space, true, false);
  p.get<LevelManager>().Resume();
  p.body->forces.clear();
  p.engine.frames(3);
  for (const auto& f : p.body->forces) EXPECT_NE(f.mode, ForceMode::Impulse);
}

TEST(Jump, WorksBeforeTheCountdownEndsAndIsSilentWithSoundOff) {
  Play p;
  p.get<LevelManager>().countdownDone = false;
  p.get<Settings>().soundPlayerPrefs = 1;
  p.engine.audio.takeRecords();
  p.engine.services.input.setKey(Key::Space, true, true);
  p.engine.frame(0.02f);
  // Before the countdown ends no push is logged, so the one force here can only be the jump.
  ASSERT_EQ(p.body->forces.size(), 1u);
  EXPECT_TRUE(p.engine.audio.takeRecords().empty());
}

struct ColourCase {
  int setting;
  bool painted;
  Rgba colour;
  bool metallic;
};

class BallColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(BallColour, FromThePlayerColourSetting) {
  const ColourCase c = GetParam();
  LevelFixture level;
  Surface& look = level.engine.services.surfaces.get("PlayerBall");
  // A grey that no setting paints, so a surface left alone can be told from a painted one.
  const Rgba levelData{0.3f, 0.3f, 0.3f, 1};
  look.setColour(levelData);
  look.setMetallic(0.2f);
  look.disableFeature("_METALLICGLOSSMAP");
  level.engine.prefs.setInt("PlayerColour", c.setting);
  level.load("UK8Ball");
  level.engine.frame();
  EXPECT_EQ(look.colour(), c.painted ? c.colour : levelData);
  EXPECT_EQ(look.hasFeature("_METALLICGLOSSMAP"), c.metallic);
  // White is painted without touching the metallic value, so the 0.2 set above remains.
  EXPECT_EQ(look.metallic(), c.metallic ? 1.0f : 0.2f);
}

// Only 0 to 3 are colours; 4 and -1 lie just outside and leave the level's own look.
INSTANTIATE_TEST_SUITE_P(Table, BallColour,
                         ::testing::Values(ColourCase{0, true, Rgba::bytes(255, 255, 255), false},
                                           ColourCase{1, true, Rgba::bytes(150, 50, 0), true},
                                           ColourCase{2, true, Rgba::bytes(200, 200, 200), true},
                                           ColourCase{3, true, Rgba::bytes(255, 150, 0), true},
                                           ColourCase{4, false, {}, false},
                                           ColourCase{-1, false, {}, false}));

TEST(FireGlow, LightsOnceWhenTheLastBallIsOnAndStaysLit) {
  Play p;
  Glow& glow = *p.engine.scene().find("PlayerBall")->glow();
  auto& score = p.get<ScoreManager>();
  EXPECT_FALSE(glow.enabled);
  p.engine.takeOneShots();
  score.onBlack = true;
  p.engine.frame();
  EXPECT_TRUE(glow.enabled);
  EXPECT_EQ(p.engine.takeOneShots(), std::vector<std::string>{"fire"});
  // Turning the flag off and on again would relight the glow and repeat the sound if the ball
  // followed the flag instead of remembering that it is lit.
  score.onBlack = false;
  p.engine.frame();
  score.onBlack = true;
  p.engine.frame();
  EXPECT_TRUE(glow.enabled);
  EXPECT_TRUE(p.engine.takeOneShots().empty());
}

TEST(FirstFrame, SetsTheSpinLimitTheJumpAndThePocketWait) {
  // Differs from the default of 3, so the jump vector must come from the level data.
  Play p(4.5f);
  EXPECT_EQ(p.body->maxAngularVelocity(), 25.0f);
  EXPECT_EQ(p.player->jump, Vec3(0, 4.5f, 0));
  // The wait is the length of the sink clip.
  EXPECT_FLOAT_EQ(p.player->waitForPocketSink.seconds, 0.5f);
  EXPECT_EQ(p.player->playerStartRot, euler(0, 180, 0));
}

}  // namespace
}  // namespace cueless
