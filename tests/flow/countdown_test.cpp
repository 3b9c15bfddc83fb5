/*
 * Steps a UK8Ball level frame by frame from the swoop into the countdown and checks what happens
 * to the panel, the rack, the sound and play itself. The tests first run a shared helper until the
 * countdown's animator plays, so later frame counts are measured from that moment. Those counts
 * come from the fixture's durations at 60 frames per second.
 */
#include "flow/StartCountdown.h"

#include <gtest/gtest.h>

#include "fixtures/LevelScene.h"

namespace cueless {
namespace {

using testing::kBreakExitSeconds;
using testing::kCountdownSeconds;
using testing::LevelFixture;

// Frames at 60 per second until the swoop hands over and the countdown begins.
int framesUntilCountdown(LevelFixture& level) {
  auto& animator = *level.get<StartCountdown>().animator;
  for (int n = 1; n <= 400; ++n) {
    level.engine.frame();
    if (animator.isPlaying()) return n;
  }
  // Callers assert a count above 0, so a countdown that has not begun within 400 frames, about 6.7
  // s, ends the test at that assertion.
  return -1;
}

TEST(Countdown, FollowsTheSwoopShowsItsPanelLiftsTheRackAndThenAllowsPlay) {
  LevelFixture level;
  level.load("UK8Ball");
  auto& manager = level.get<LevelManager>();
  auto& panel = level.ui<UiPanel>("countdownPanel");
  level.engine.services.input.setAxes(0, 1);  // pushing forward all along
  ASSERT_GT(framesUntilCountdown(level), 0);
  level.engine.audio.takeRecords();
  level.engine.frame();  // the countdown's first event ran when it was played
  EXPECT_TRUE(panel.enabled);
  EXPECT_FALSE(manager.countdownDone);
  EXPECT_EQ(level.engine.scene().find("BreakRack")->get<AnimPlayer>()->currentState(), "BreakExit");

  // The cast drops any fraction of a frame, so one more frame is added to get past the end of the
  // animation.
  level.engine.frames(static_cast<int>(kBreakExitSeconds * 60) + 1);
  EXPECT_EQ(level.engine.scene().find("BreakRack"), nullptr);  // removed at the end of its animation

  // Leaves the countdown at least two frames short of its end: 1 + 1 - 4 = -2 around the two
  // truncated products. The six frames run below then carry it over.
  level.engine.frames(static_cast<int>((kCountdownSeconds - kBreakExitSeconds) * 60) - 4);
  EXPECT_FALSE(manager.countdownDone);
  EXPECT_EQ(manager.levelTime, 0.0f);
  auto* body = dynamic_cast<testing::FakeBody*>(level.get<PlayerController>().rb);
  EXPECT_TRUE(body->forces.empty()) << "no push before the countdown ends";

  level.engine.frames(6);
  EXPECT_TRUE(manager.countdownDone);
  EXPECT_GT(manager.levelTime, 0.0f);
  EXPECT_FALSE(body->forces.empty());
}

TEST(Countdown, PlaysItsSoundOnlyWithSoundOn) {
  // The stored setting is inverted: 0 means sound on and 1 means sound off.
  for (int sound : {0, 1}) {
    LevelFixture level;
    level.engine.prefs.setInt("Sound", sound);
    level.load("UK8Ball");
    ASSERT_GT(framesUntilCountdown(level), 0);
    std::vector<std::string> played;
    for (const AudioRecord& r : level.engine.audio.takeRecords())
      if (r.kind == "oneshot" && r.source == "StartCountdown") played.push_back(r.clip);
    EXPECT_EQ(played, sound == 0 ? std::vector<std::string>{"countdownAudio"} : std::vector<std::string>{});
    level.engine.frames(static_cast<int>(kCountdownSeconds * 60) + 2);
    EXPECT_TRUE(level.get<LevelManager>().countdownDone) << "sound " << sound;
  }
}

TEST(Countdown, PanelIsOffUntilTheCountdownStartsAndAPauseHoldsIt) {
  LevelFixture level;
  level.load("UK8Ball");
  auto& panel = level.ui<UiPanel>("countdownPanel");
  level.engine.frame();
  EXPECT_FALSE(panel.enabled);
  EXPECT_TRUE(level.engine.scene().find("CountdownCanvas")->activeSelf());

  ASSERT_GT(framesUntilCountdown(level), 0);
  auto& manager = level.get<LevelManager>();
  manager.TogglePauseMenu();
  // Ten seconds' worth of frames pass at time scale 0, and none of them may count towards the
  // countdown.
  level.engine.frames(600);
  EXPECT_FALSE(manager.countdownDone);
  manager.Resume();
  level.engine.frames(static_cast<int>(kCountdownSeconds * 60) + 2);
  EXPECT_TRUE(manager.countdownDone);
}

}  // namespace
}  // namespace cueless
