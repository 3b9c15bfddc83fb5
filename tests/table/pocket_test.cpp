/*
 * Pots named balls into pockets and checks the score, combo, fouls, sounds, and whether each ball
 * is removed, put back or left where it is. A test fills level.data before level.start, then
 * drives the pockets with pot, or with enter and leave, and reads the result from ScoreManager or,
 * on the menu's table, MainMenu. level.sounds() hands over the clips since its last call, so a
 * bare call discards earlier ones. Putting the black or the nine on takes an engine.frame() after
 * the last ball before it; without that frame, potting it is still a foul.
 */
#include "table/Pocket.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures/ScoringScene.h"

namespace cueless {
namespace {

using testing::ScoringFixture;

// Looks the ball up by name each time, so it can be asked after the ball has been destroyed, when
// a kept reference would dangle.
bool gone(ScoringFixture& level, const std::string& name) {
  return level.engine.scene().find(name) == nullptr;
}

// The parameter is the mode name given to start; each test here must hold unchanged in all the
// modes listed at the instantiation below.
class EightBallRules : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    level.data.balls = testing::ukBalls();
    level.start(GetParam());
  }
  ScoringFixture level;
};

TEST_P(EightBallRules, AYellowScoresCountsDownAndIsRemoved) {
  ScoreManager& score = level.score();
  auto& icon = *level.object("ballsLeftIcon").get<AnimPlayer>();
  level.pot("Yellow1");
  EXPECT_EQ(score.score, 10);
  EXPECT_EQ(score.combo, 1);
  EXPECT_EQ(score.ballsLeft, 6);
  EXPECT_EQ(score.ballsLeftText->text, "6");
  EXPECT_EQ(score.foulCount, 0);
  EXPECT_TRUE(gone(level, "Yellow1"));
  EXPECT_TRUE(icon.isPlaying());
  EXPECT_EQ(icon.currentState(), "BallsLeftIcon");
  EXPECT_EQ(level.sounds(), (std::vector<std::string>{"pocketSink", "successPocket"}));
}

TEST_P(EightBallRules, ARedIsAFoulAndNeverComesBack) {
  ScoreManager& score = level.score();
  level.pot("Red1");
  // A foul red costs 5 and leaves ballsLeft at 7, since only yellows count down.
  EXPECT_EQ(score.score, -5);
  EXPECT_EQ(score.foulCount, 1);
  EXPECT_EQ(score.ballsLeft, 7);
  EXPECT_TRUE(gone(level, "Red1"));
  EXPECT_EQ(level.sounds(), (std::vector<std::string>{"pocketSink", "foulPocket"}));
}

TEST_P(EightBallRules, AnEarlyBlackIsAFoulAndReturnsToItsSpot) {
  ScoreManager& score = level.score();
  level.pot("Yellow1");
  level.sounds();
  // A different pocket from the yellow's, so that the two sinks belong to separate pockets when
  // the return stops one of them.
  level.pot("Black", "PocketB");
  // The yellow's 10 less 10 for the early black; the foul also clears the combo of 1.
  EXPECT_EQ(score.score, 0);
  EXPECT_EQ(score.combo, 0);
  EXPECT_EQ(score.foulCount, 1);
  EXPECT_FALSE(gone(level, "Black"));
  EXPECT_TRUE(sameVec(level.object("Black").position(), {0, 0, 2.7f}));
  EXPECT_FALSE(score.levelComplete);
  EXPECT_EQ(level.sounds(),
            (std::vector<std::string>{"pocketSink", "foulPocket", "ballDrop", "tableMechanism"}));
  // The return cuts the black's sink short; the yellow's, in the other pocket, plays on.
  level.play(1);
  EXPECT_EQ(level.sounds(), std::vector<std::string>{"pocketMechanism"});
}

TEST_P(EightBallRules, TheBlackOnceOnFinishesTheLevel) {
  ScoreManager& score = level.score();
  for (int k = 1; k <= 7; ++k) level.pot("Yellow" + std::to_string(k));
  level.engine.frame();
  ASSERT_TRUE(score.onBlack);
  const int before = score.score;
  level.sounds();
  level.pot("Black");
  // The combo is read after the pot, because a pot raises it before scoring: the first yellow of a
  // run already scores 10 * 1.
  EXPECT_EQ(score.score, before + 10 * score.combo);
  EXPECT_FALSE(score.ballsLeftIcon->enabled);
  EXPECT_TRUE(gone(level, "Black"));
  EXPECT_TRUE(score.levelComplete);
  EXPECT_TRUE(score.finishResultsCanvas->enabled);
  EXPECT_EQ(level.sounds(), (std::vector<std::string>{"pocketSink", "successPocket", "clappingAndCheering"}));
}

INSTANTIATE_TEST_SUITE_P(Modes, EightBallRules, ::testing::Values("UK8Ball", "US8Ball", "RivalReds", "Ice"));

class UKPockets : public ::testing::Test {
 protected:
  void SetUp() override {
    level.data.balls = testing::ukBalls();
    level.start("UK8Ball");
  }
  ScoringFixture level;
};

// No frame runs between the seventh yellow and the black, so the black is not yet on, although no
// yellows are left.
TEST_F(UKPockets, TheBlackInTheFrameOfTheLastYellowIsAFoul) {
  ScoreManager& score = level.score();
  for (int k = 1; k <= 7; ++k) level.pot("Yellow" + std::to_string(k));
  level.pot("Black", "PocketB");
  EXPECT_FALSE(score.levelComplete);
  EXPECT_EQ(score.foulCount, 1);
  EXPECT_FALSE(gone(level, "Black"));
}

// The run gives 10 * 1 + 10 * 2 = 30. The red takes 5 and resets the combo, so the third yellow is
// worth 10 again, not 30, and the total is 35.
TEST_F(UKPockets, YellowsInARunScoreTenThenTwentyAndAFoulStartsAgain) {
  ScoreManager& score = level.score();
  level.pot("Yellow1");
  level.pot("Yellow2");
  EXPECT_EQ(score.score, 30);
  level.pot("Red1");
  level.pot("Yellow3");
  EXPECT_EQ(score.score, 30 - 5 + 10);
}

// The finish figures are fixed when the black goes down: a later red raises the running foulCount
// to 1 but leaves finishFouls at 0 and the final score as it was.
TEST_F(UKPockets, ARedAfterTheFinishStillCountsButMakesNoFoulSound) {
  ScoreManager& score = level.score();
  for (int k = 1; k <= 7; ++k) level.pot("Yellow" + std::to_string(k));
  level.engine.frame();
  level.pot("Black");
  const int finalScore = score.finishFinalScore;
  level.sounds();
  level.pot("Red1");
  EXPECT_EQ(score.foulCount, 1);
  EXPECT_EQ(score.finishFouls, 0);
  EXPECT_EQ(score.finishFinalScore, finalScore);
  EXPECT_EQ(level.sounds(), std::vector<std::string>{"pocketSink"});
}

// Entering without leaving starts a sink and nothing else. The first runs from 0 s, the second
// from 0.2 s. At 0.55 s only the first has reached its mechanism clip; at 0.75 s the second has
// too. A sink must therefore last more than 0.35 s and at most 0.55 s for this to pass.
TEST_F(UKPockets, TwoBallsDroppingInPlayTwoSinksToTheEnd) {
  level.enter("PocketA", "Yellow1");
  level.play(0.2f);
  level.enter("PocketA", "Yellow2");
  EXPECT_EQ(level.sounds(), (std::vector<std::string>{"pocketSink", "pocketSink"}));
  level.play(0.35f);
  EXPECT_EQ(level.sounds(), std::vector<std::string>{"pocketMechanism"});
  level.play(0.2f);
  EXPECT_EQ(level.sounds(), std::vector<std::string>{"pocketMechanism"});
}

// Both sinks are in one pocket. One mechanism clip must remain, the yellow's: none would mean the
// return stopped both, two that it stopped neither.
TEST_F(UKPockets, AReturnStopsOnlyTheLaterSink) {
  level.enter("PocketA", "Yellow1");
  level.play(0.2f);
  level.enter("PocketA", "Black");
  level.leave("PocketA", "Black");
  level.sounds();
  level.play(1);
  EXPECT_EQ(level.sounds(), std::vector<std::string>{"pocketMechanism"});
}

TEST_F(UKPockets, WithSoundOffNothingSoundsAndTheRulesHold) {
  // A stored 1 means sound off. The level is started again afterwards, and the score reference is
  // taken only from that second start.
  level.engine.prefs.setInt("Sound", 1);
  level.start("UK8Ball");
  ScoreManager& score = level.score();
  level.pot("Yellow1");
  level.pot("Red1");
  level.pot("Black");
  level.play(1);
  EXPECT_EQ(score.score, 10 - 5 - 10);
  EXPECT_EQ(score.foulCount, 2);
  EXPECT_TRUE(level.sounds().empty());
  EXPECT_FALSE(level.get<Pocket>().pocketAudioQueueCoroutine.running());
}

// The player's ball is judged by its own component, never by the pocket.
TEST_F(UKPockets, OtherObjectsAreIgnored) {
  level.pot("PlayerBall");
  // The score ends at exactly playerPocketed, so the pocket added no points or penalty of its own.
  // The loop below allows other clips, as the ball's own component may play some.
  EXPECT_EQ(level.score().score, level.score().playerPocketed);
  EXPECT_FALSE(gone(level, "PlayerBall"));
  for (const std::string& clip : level.sounds()) {
    EXPECT_NE(clip, "successPocket");
    EXPECT_NE(clip, "foulPocket");
  }
}

TEST(PocketsWithoutAScoreKeeper, RemoveYellowsAndRedsAndLeaveTheBlackAlone) {
  ScoringFixture level;
  level.data.scoreKeeper = false;
  level.data.balls = testing::ukBalls();
  level.start("UK8Ball");
  // Moved away from its spot first, so that an unwanted return to {0, 0, 2.7} would show in the
  // position check.
  level.object("Black").setPosition({1, -2, 3});
  level.pot("Yellow1");
  level.pot("Red1");
  level.pot("Black");
  EXPECT_TRUE(gone(level, "Yellow1"));
  EXPECT_TRUE(gone(level, "Red1"));
  EXPECT_FALSE(gone(level, "Black"));
  EXPECT_TRUE(sameVec(level.object("Black").position(), {1, -2, 3}));
  // Without a score keeper, pots make neither success nor foul sounds, and the black no return
  // sounds.
  EXPECT_EQ(level.sounds(), (std::vector<std::string>{"pocketSink", "pocketSink", "pocketSink"}));
}

TEST(US8BallPockets, SeeTheRetaggedBallsAsYellowRedAndBlack) {
  ScoringFixture level;
  // Each pair is an object name and a tag. The names say nothing of yellow, red or black, so the
  // outcome must come from the tags.
  level.data.balls = {{"One", "US1Ball"}, {"Stripe", "US9Ball"}, {"Eight", "US8Ball"}};
  level.start("US8Ball");
  ScoreManager& score = level.score();
  level.pot("One");
  level.pot("Stripe");
  level.pot("Eight");
  EXPECT_EQ(score.score, 10 - 5 - 10);
  EXPECT_TRUE(gone(level, "One"));
  EXPECT_TRUE(gone(level, "Stripe"));
  EXPECT_TRUE(sameVec(level.object("Eight").position(), {0, 0, 2.7f}));
}

class NineBallRules : public ::testing::Test {
 protected:
  void SetUp() override {
    level.data.balls = testing::nineBalls();
    level.start("9Ball");
  }
  ScoringFixture level;
};

// The next ball is on within the same frame, unlike the black or the nine: Ball2 scores 10 * 2
// with no engine.frame() between. ballsLeft starts at 8, leaving out the nine.
TEST_F(NineBallRules, TheBallThatIsOnScoresAndNamesTheNextAtOnce) {
  ScoreManager& score = level.score();
  level.pot("Ball1");
  EXPECT_EQ(score.score, 10);
  EXPECT_EQ(score.ballsLeft, 7);
  EXPECT_EQ(score.ballCurrentTag, "US2Ball");
  EXPECT_TRUE(gone(level, "Ball1"));
  EXPECT_TRUE(level.object("ballsLeftIcon").get<AnimPlayer>()->isPlaying());
  level.pot("Ball2", "PocketB");
  EXPECT_EQ(score.score, 10 + 20);
  EXPECT_EQ(score.ballCurrentTag, "US3Ball");
}

// Unlike a red, a wrong numbered ball stays in play, because it must still be potted in its turn;
// ballsLeft and the current tag do not move.
TEST_F(NineBallRules, AnotherNumberedBallIsAFoulAndGoesBackToItsOwnSpot) {
  ScoreManager& score = level.score();
  level.pot("Ball3");
  EXPECT_EQ(score.score, -5);
  EXPECT_EQ(score.foulCount, 1);
  EXPECT_EQ(score.ballsLeft, 8);
  EXPECT_EQ(score.ballCurrentTag, "US1Ball");
  EXPECT_FALSE(gone(level, "Ball3"));
  EXPECT_TRUE(sameVec(level.object("Ball3").position(), {2.5f, 0, -7.5f}));
  EXPECT_EQ(level.sounds(),
            (std::vector<std::string>{"pocketSink", "foulPocket", "ballDrop", "tableMechanism"}));
}

// With seven potted the eight is still on, so even after a frame the nine costs 10.
TEST_F(NineBallRules, AnEarlyNineIsAFoulAndGoesToTheBlacksSpot) {
  ScoreManager& score = level.score();
  for (int k = 1; k <= 7; ++k) level.pot("Ball" + std::to_string(k));
  level.engine.frame();
  const int before = score.score;
  level.pot("Ball9");
  EXPECT_EQ(score.score, before - 10);
  EXPECT_FALSE(score.levelComplete);
  EXPECT_TRUE(sameVec(level.object("Ball9").position(), {0, 0, 2.7f}));
}

TEST_F(NineBallRules, TheNineOnceOnFinishesTheLevel) {
  ScoreManager& score = level.score();
  for (int k = 1; k <= 8; ++k) level.pot("Ball" + std::to_string(k));
  // The tag stays on the eight after it is potted; onBlack, set in the next frame, is what puts
  // the nine on.
  EXPECT_EQ(score.ballCurrentTag, "US8Ball");
  level.engine.frame();
  ASSERT_TRUE(score.onBlack);
  const int before = score.score;
  level.pot("Ball9");
  // The nine is worth 20 times the combo, twice what the black earns.
  EXPECT_EQ(score.score, before + 20 * score.combo);
  EXPECT_TRUE(score.levelComplete);
  EXPECT_FALSE(score.ballsLeftIcon->enabled);
  EXPECT_TRUE(gone(level, "Ball9"));
}

// With no score keeper no ball counts as on, so even Ball1 goes back to its spot, while the nine
// stays where it was moved.
TEST(NineBallWithoutAScoreKeeper, PutsNumberedBallsBackAndLeavesTheNine) {
  ScoringFixture level;
  level.data.scoreKeeper = false;
  level.data.balls = testing::nineBalls();
  level.start("9Ball");
  level.object("Ball9").setPosition({1, -2, 3});
  level.pot("Ball1");
  level.pot("Ball9");
  EXPECT_TRUE(sameVec(level.object("Ball1").position(), {0, 0, -10}));
  EXPECT_TRUE(sameVec(level.object("Ball9").position(), {1, -2, 3}));
}

// The menu's small table: no score, the menu counts the yellows and ends the run on the black.
class MenuTableRules : public ::testing::Test {
 protected:
  void SetUp() override {
    level.data.balls = testing::ukBalls();
    level.data.scoreKeeper = false;
    level.data.mainMenu = true;
    level.start("MainMenu");
  }
  MainMenu& menu() { return level.get<MainMenu>(); }
  ScoringFixture level;
};

// Unlike a table that merely lacks a score keeper, the menu's still plays the success and foul
// clips.
TEST_F(MenuTableRules, YellowsCountDownAndRedsGoWithoutScore) {
  level.pot("Yellow1");
  level.pot("Red1", "PocketB");
  EXPECT_EQ(menu().ballsLeft, 6);
  EXPECT_TRUE(gone(level, "Yellow1"));
  EXPECT_TRUE(gone(level, "Red1"));
  EXPECT_EQ(level.sounds(),
            (std::vector<std::string>{"pocketSink", "successPocket", "pocketSink", "foulPocket"}));
}

// The single menuTableMechanism clip takes the place of ballDrop and tableMechanism.
TEST_F(MenuTableRules, AnEarlyBlackReturnsOnTheMenusMechanism) {
  level.pot("Black");
  EXPECT_FALSE(gone(level, "Black"));
  EXPECT_TRUE(sameVec(level.object("Black").position(), {0, 0, 2.7f}));
  EXPECT_EQ(level.sounds(), (std::vector<std::string>{"pocketSink", "foulPocket", "menuTableMechanism"}));
}

TEST_F(MenuTableRules, TheBlackOnceOnClearsTheTable) {
  for (int k = 1; k <= 7; ++k) level.pot("Yellow" + std::to_string(k));
  level.engine.frame();  // the menu's next frame puts the black on
  ASSERT_TRUE(menu().onBlack);
  level.sounds();
  level.pot("Black");
  EXPECT_TRUE(gone(level, "Black"));
  // Kept in a variable because a second call would come back without these clips. Only the sink's
  // place at the front is fixed; the other two may come in either order.
  const std::vector<std::string> sounds = level.sounds();
  EXPECT_EQ(sounds.front(), "pocketSink");
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "successPocket"), sounds.end());
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "clapping"), sounds.end());
}

}  // namespace
}  // namespace cueless
