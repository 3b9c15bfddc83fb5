/*
 * Puts the menu's tilt ball through a menu scene on fake services. A test either sets the device
 * acceleration and runs frames, or calls the ball's contact and zone handlers itself, then reads
 * what came out from two logs: the forces added to the fake body and the records of the fake
 * audio. Both logs gather from the scene's start on, so a test empties them just before the step
 * it measures. Whether the menu is open matters too: the push needs it closed, while sounds and
 * respawns work behind it.
 */
#include "player/Accelerometer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixtures/MenuScene.h"

namespace cueless {
namespace {

using testing::FakeBody;
using testing::MenuFixture;

// The cast is unchecked, so it holds only while the fixture gives the ball a FakeBody.
FakeBody& bodyOf(Accelerometer& tilt) { return static_cast<FakeBody&>(*tilt.rb); }

// The one-shots since the last call, as "clip@source volume".
std::vector<std::string> takeOneShots(MenuFixture& f) {
  std::vector<std::string> out;
  // Taking the records empties the log, so records of other kinds are dropped here as well.
  // std::to_string writes six decimals, which is why the expected strings end in 0.500000.
  for (const AudioRecord& r : f.engine.audio.takeRecords())
    if (r.kind == "oneshot") out.push_back(r.clip + "@" + r.source + " " + std::to_string(r.volume));
  return out;
}

struct PushCase {
  bool isFlat;
  Vec3 acceleration;
  Vec3 force;
};

class TiltPush : public ::testing::TestWithParam<PushCase> {};

TEST_P(TiltPush, PushesAlongTheTableWithNoFrameTimeWhileNoScreenShows) {
  const PushCase c = GetParam();
  MenuFixture f;
  f.start();
  Accelerometer& tilt = f.tilt();
  tilt.isFlat = c.isFlat;
  // The menu is open after start, so a single toggle closes it and lets the push through.
  f.menu().ToggleMainMenu();
  f.engine.frame();
  // The frame that closed the menu may have pushed already; only the next step may be counted.
  bodyOf(tilt).forces.clear();
  f.engine.services.input.setAcceleration(c.acceleration);
  f.engine.frame(0.02f);  // one physics step
  ASSERT_EQ(bodyOf(tilt).forces.size(), 1u);
  const testing::AddedForce push = bodyOf(tilt).forces[0];
  EXPECT_EQ(push.mode, ForceMode::Force);
  // The force is the acceleration times the speed of 10, with no step length in it: 0.3 gives 3,
  // not 0.06.
  EXPECT_NEAR(push.force.x, c.force.x, 1e-5f);
  EXPECT_EQ(push.force.y, 0.0f);
  EXPECT_NEAR(push.force.z, c.force.z, 1e-5f);
}

// moveSpeedAccelerometer is 10 in the fixture.
INSTANTIATE_TEST_SUITE_P(
    Cases, TiltPush,
    ::testing::Values(PushCase{true, {0.3f, 0, -0.95f}, {3, 0, 0}},  // tilted to the right
                      PushCase{true, {0, 0.3f, -0.95f}, {0, 0, 3}},  // top edge down: up the table
                      PushCase{true, {-0.2f, -0.4f, -0.9f}, {-2, 0, -4}},
                      // Upright: the along-screen tilt is ignored, the pull out of the screen drives z.
                      PushCase{false, {0.3f, 0.5f, -0.95f}, {3, 0, -9.5f}},
                      PushCase{false, {0, 0, 0}, {0, 0, 0}}));

TEST(TiltPush, RestsWhileAScreenShowsAndTheBallStillSoundsAndRespawns) {
  MenuFixture f;
  f.start();
  Accelerometer& tilt = f.tilt();
  // With the menu closed, this much tilt would push with 5 along x.
  f.engine.services.input.setAcceleration({0.5f, 0.5f, -0.7f});
  f.engine.frames(10);
  EXPECT_TRUE(bodyOf(tilt).forces.empty());
  takeOneShots(f);
  SceneObject& table = f.engine.scene().create("Bed");
  table.setTag("Table");
  // The impact is 5 units/s long, and a tenth of that is the tableHit volume of 0.5.
  tilt.onContact({&table, {0, 0, 5}});
  SceneObject& floor = f.engine.scene().create("FloorZone");
  floor.setTag("Floor");
  tilt.onZoneEnter(floor);
  EXPECT_EQ(takeOneShots(f),
            (std::vector<std::string>{"tableHit@MenuBall 0.500000", "ballDrop@MainMenu 0.500000",
                                      "floorHit@MenuBall 1.000000"}));
}

TEST(TiltBall, TakesItsSpinLimitAndDragAndLightsOnceTheBlackIsOn) {
  MenuFixture f;
  f.start();
  Accelerometer& tilt = f.tilt();
  EXPECT_EQ(bodyOf(tilt).maxAngularVelocity(), 25.0f);
  EXPECT_FALSE(tilt.halo->enabled);
  bodyOf(tilt).setVelocity({2, 0, 0});
  f.engine.frame();
  EXPECT_FLOAT_EQ(bodyOf(tilt).drag(), 0.5f);
  // One over this speed would be a drag of 25, so a kept 0.5 shows that the slow frame set
  // nothing.
  bodyOf(tilt).setVelocity({0.04f, 0, 0});
  f.engine.frame();
  EXPECT_FLOAT_EQ(bodyOf(tilt).drag(), 0.5f);  // too slow: the drag is kept

  takeOneShots(f);
  f.menu().ballsLeft = 0;
  f.engine.frames(2);
  EXPECT_TRUE(tilt.halo->enabled);
  EXPECT_EQ(takeOneShots(f), std::vector<std::string>{"fire@MenuBall 1.000000"});
  // Both fields go back to a table with a ball left and the menu is closed and reopened, so that
  // emptying the table again would light and sound a second time if the ball did not remember the
  // first.
  f.menu().onBlack = false;
  f.menu().ballsLeft = 1;
  f.menu().ToggleMainMenu();
  f.menu().ToggleMainMenu();
  f.engine.frames(3);
  EXPECT_TRUE(tilt.halo->enabled) << "reopening the menu leaves the glow lit";
  f.menu().ballsLeft = 0;
  f.engine.frames(2);
  EXPECT_TRUE(takeOneShots(f).empty()) << "the fire sounds once";
}

struct ContactCase {
  const char* tag;
  float height;
  const char* clip;  // null: silent
};

class TiltContact : public ::testing::TestWithParam<ContactCase> {};

TEST_P(TiltContact, SoundsByTheTagAtARandomPitchAndTheImpactOverTen) {
  const ContactCase c = GetParam();
  MenuFixture f;
  f.start();
  Accelerometer& tilt = f.tilt();
  // The height is the tilt ball's own, not that of the thing it touches; only the Metal cases turn
  // on it.
  tilt.object().setPosition({0, c.height, 0});
  SceneObject& other = f.engine.scene().create("Other");
  other.setTag(c.tag);
  f.engine.audio.takeRecords();
  // A 3-4-5 triangle: the impact is 5, so every sounding case expects 0.5.
  tilt.onContact({&other, {3, 0, 4}});
  const std::vector<AudioRecord> records = f.engine.audio.takeRecords();
  if (!c.clip) {
    EXPECT_TRUE(records.empty());
    return;
  }
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].clip, c.clip);
  EXPECT_EQ(records[0].source, "MenuBall");
  EXPECT_FLOAT_EQ(records[0].volume, 0.5f);
  EXPECT_GE(records[0].pitch, 0.9f);
  EXPECT_LE(records[0].pitch, 1.1f);
}

// At exactly -0.75 metal is already silent, so the limit itself belongs to the pocket.
INSTANTIATE_TEST_SUITE_P(
    Tags, TiltContact,
    ::testing::Values(ContactCase{"YellowBall", -0.9f, "ballHit"}, ContactCase{"RedBall", -0.9f, "ballHit"},
                      ContactCase{"BlackBall", -0.9f, "ballHit"}, ContactCase{"Table", -0.9f, "tableHit"},
                      ContactCase{"Wood", -0.9f, "woodHit"}, ContactCase{"Metal", -0.7f, "metalHit"},
                      ContactCase{"Metal", -0.75f, nullptr},  // down in a pocket
                      ContactCase{"Player", -0.9f, nullptr}));

TEST(TiltRespawn, APocketPutsTheBallBackAtRestAndSoundsTheDropThenTheMechanism) {
  MenuFixture f;
  f.start();
  Accelerometer& tilt = f.tilt();
  bodyOf(tilt).setVelocity({3, -2, 1});
  bodyOf(tilt).setAngularVelocity({5, 0, 0});
  tilt.object().setPosition({4, -2, 7});
  SceneObject& pocket = f.engine.scene().create("PocketZone");
  pocket.setTag("Pocket");
  takeOneShots(f);
  // A pocket acts when the ball leaves its zone, the floor when the ball enters it.
  tilt.onZoneExit(pocket);
  EXPECT_EQ(tilt.object().position(), Vec3(0, 0, -7.45f));
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(tilt.object().rotation(), euler(90, 0, 0))), 1.0f, 1e-5f);
  EXPECT_EQ(bodyOf(tilt).velocity(), Vec3(0));
  EXPECT_EQ(bodyOf(tilt).angularVelocity(), Vec3(0));
  EXPECT_EQ(takeOneShots(f),
            (std::vector<std::string>{"ballDrop@MainMenu 0.500000", "pocketSink@MenuBall 1.000000"}));
  // The half second has to end between frame 29 and frame 31, which holds for a default frame of
  // about a sixtieth of a second.
  f.engine.frames(29);  // the sink clip lasts half a second
  EXPECT_TRUE(takeOneShots(f).empty());
  f.engine.frames(2);
  EXPECT_EQ(takeOneShots(f), std::vector<std::string>{"pocketMechanism@MenuBall 1.000000"});
}

TEST(TiltRespawn, WithSoundOffFallsAndDropsRespawnSilently) {
  MenuFixture f;
  // A stored 1 means sound off.
  f.engine.prefs.setInt("Sound", 1);
  f.start();
  Accelerometer& tilt = f.tilt();
  SceneObject& pocket = f.engine.scene().create("PocketZone");
  pocket.setTag("Pocket");
  SceneObject& floor = f.engine.scene().create("FloorZone");
  floor.setTag("Floor");
  takeOneShots(f);
  for (SceneObject* zone : {&pocket, &floor}) {
    tilt.object().setPosition({4, -2, 7});
    if (zone == &pocket)
      tilt.onZoneExit(*zone);
    else
      tilt.onZoneEnter(*zone);
    EXPECT_EQ(tilt.object().position(), Vec3(0, 0, -7.45f));
  }
  // Runs well past the half-second wait, so a mechanism sound that was still queued would show up
  // here.
  f.engine.frames(60);
  EXPECT_TRUE(takeOneShots(f).empty());
}

}  // namespace
}  // namespace cueless
