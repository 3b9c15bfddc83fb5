/*
 * Drives a ScoreManager inside a ScoringFixture level and checks points, combo runs, fouls, the
 * badge, the shot counter and the balls-left display. A test prepares the level, causes an event
 * (a pot, a fall, a contact) or calls the manager directly, then reads its public fields and UI
 * labels. Some effects show within the call and others only after a frame or some seconds, so
 * where a check stands between the play and frame calls is part of what it tests. Tests that care
 * about the first frame load the scene and run that frame themselves.
 */
#include "scoring/ScoreManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "fixtures/ScoringScene.h"

namespace cueless {
namespace {

using testing::ScoringFixture;

// Whatever the level data held, the first frame sets each event's value, and
// the event then charges exactly its points.
TEST(EventValues, EachEventChargesItsPointsWhateverTheLevelDataHeld) {
  using S = ScoreManager;
  struct Case {
    const char* what;
    const char* scene;
    // A pointer to member lets one loop overwrite a different value field for each row.
    int S::*field;
    std::function<void(ScoringFixture&)> act;
    int points;
  };
  // These helpers return a closure that keeps a copy of the pointer, not of the text. That holds
  // here because each name is a string literal, which lives for the whole program.
  const auto pot = [](const char* ball) { return [ball](ScoringFixture& l) { l.pot(ball); }; };
  const auto fall = [](const char* ball) { return [ball](ScoringFixture& l) { l.fallOff(ball); }; };
  const auto touch = [](const char* ball) {
    return [ball](ScoringFixture& l) { l.contact("PlayerBall", ball, Vec3(0, 0, 1)); };
  };
  const Case cases[] = {
      {"a yellow potted", "UK8Ball", &S::yellowPocketed, pot("Yellow1"), 10},
      {"a red potted", "UK8Ball", &S::redPocketed, pot("Red1"), -5},
      {"the black potted early", "UK8Ball", &S::offBlackPocketed, pot("Black"), -10},
      {"a yellow off the table", "UK8Ball", &S::yellowOffTable, fall("Yellow1"), -5},
      {"a red off the table", "UK8Ball", &S::redOffTable, fall("Red1"), -5},
      {"the black off the table", "UK8Ball", &S::blackOffTable, fall("Black"), -10},
      {"a red touched", "UK8Ball", &S::redHit, touch("Red1"), -2},
      {"the black touched early", "UK8Ball", &S::offBlackHit, touch("Black"), -10},
      {"the player's ball off the table", "UK8Ball", &S::playerOffTable, fall("PlayerBall"), -10},
      {"the player's ball through a pocket", "UK8Ball", &S::playerPocketed,
       [](ScoringFixture& l) { l.leave("PocketA", "PlayerBall"); }, -10},
      {"the ball that is on potted", "9Ball", &S::onUSRegularPocketed, pot("Ball1"), 10},
      {"another numbered ball potted", "9Ball", &S::offUSRegularPocketed, pot("Ball2"), -5},
      {"the 9 potted early", "9Ball", &S::off9BallPocketed, pot("Ball9"), -10},
      {"a numbered ball off the table", "9Ball", &S::USRegularOffTable, fall("Ball2"), -5},
      {"the 9 off the table", "9Ball", &S::any9BallOffTable, fall("Ball9"), -10},
      {"a numbered ball that is not on touched", "9Ball", &S::offUSRegularHit, touch("Ball2"), -5},
  };
  // Each row gets a fresh level, so the total after one event is that event's points alone. The
  // combo is then at most 1, which multiplies nothing.
  for (const Case& c : cases) {
    ScoringFixture level;
    level.data.balls = std::string(c.scene) == "9Ball" ? testing::nineBalls() : testing::ukBalls();
    level.engine.load(c.scene);
    ScoreManager& score = level.score();
    // Written after the load and before the first frame, to stand for a value from the level data.
    // If the frame did not replace it, the event would charge 1234 instead of c.points.
    score.*c.field = 1234;
    level.engine.frame();
    c.act(level);
    EXPECT_EQ(score.score, c.points) << c.what;
  }
}

TEST(AddToScore, MultipliesByAnOpenCombo) {
  struct Case {
    int combo, amount, expected;
  };
  // The combo multiplies from 2 upwards: 2 * 10 = 20, and 3 * -5 = -15, so losses grow as well. A
  // combo of 0 counts as 1; used as a plain factor it would wipe out the amount. Only the first
  // entry names Case, which fixes the list's element type for the bare braces after it.
  for (const Case c : {Case{0, 10, 10}, {1, 10, 10}, {2, 10, 20}, {3, -5, -15}, {0, -10, -10}}) {
    ScoringFixture level;
    level.start("UK8Ball");
    ScoreManager& score = level.score();
    score.combo = c.combo;
    score.AddToScore(c.amount);
    EXPECT_EQ(score.score, c.expected) << "combo " << c.combo;
    EXPECT_EQ(score.scoreText->text, std::to_string(c.expected));
  }
}

// Starts each test with a running UK8Ball level and a full set of balls, so pots go through the
// same path as in play. The ball list is filled before the start because the level is built from
// it.
class ComboRun : public ::testing::Test {
 protected:
  void SetUp() override {
    level.data.balls = testing::ukBalls();
    level.start("UK8Ball");
  }
  ScoringFixture level;
};

TEST_F(ComboRun, TwoGoodPotsFourSecondsApartDoubleTheSecondAndCloseTenSecondsLater) {
  ScoreManager& score = level.score();
  level.pot("Yellow1");
  EXPECT_EQ(score.combo, 1);
  EXPECT_EQ(score.pointsToScoreText->text, "+10");
  level.play(4);
  level.pot("Yellow2");
  EXPECT_EQ(score.combo, 2);
  EXPECT_EQ(score.bestCombo, 2);
  EXPECT_EQ(score.score, 30);
  EXPECT_EQ(score.pointsToScoreText->text, "+20");
  EXPECT_EQ(score.comboText->text, "2");

  // This is 13.9 s after the first pot, so a combo still at 2 shows that the second pot began the
  // ten-second window anew. The next 0.2 s crosses its end.
  level.play(9.9f);
  EXPECT_EQ(score.combo, 2);
  EXPECT_EQ(score.comboText->alpha, 1);
  EXPECT_TRUE(score.pointsToScoreText->enabled);
  level.play(0.2f);
  EXPECT_EQ(score.combo, 0);
  EXPECT_FALSE(score.comboActive);
  EXPECT_EQ(score.comboText->text, "0");
  EXPECT_EQ(score.comboText->alpha, 0);
  EXPECT_EQ(score.comboXIcon->alpha, 0);
  EXPECT_FALSE(score.pointsToScoreText->enabled);
  EXPECT_EQ(score.pointsToScore, 0);
  // Closing a run clears combo and pointsToScore but leaves bestCombo, which outlives the run.
  EXPECT_EQ(score.bestCombo, 2);
}

TEST_F(ComboRun, AFoulBetweenTwoGoodPotsStartsANewRun) {
  ScoreManager& score = level.score();
  level.pot("Yellow1");
  level.play(1);
  level.pot("Red1");
  EXPECT_EQ(score.combo, 0);
  // A foul empties the gauge at once, with no frame in between. A run that merely times out keeps
  // the last fill instead.
  EXPECT_EQ(score.comboTimer->fillAmount, 0);
  level.play(1);
  level.pot("Yellow2");
  EXPECT_EQ(score.combo, 1);
  // The second yellow comes 2 s after the first, well inside the window. Had the foul left the run
  // open, it would have counted double and the total would be 10 - 5 + 20 = 25.
  EXPECT_EQ(score.score, 10 - 5 + 10);
  EXPECT_EQ(score.pointsToScoreText->text, "+10");
}

// A run closed from outside (a red touched) leaves no sequence marked running.
TEST_F(ComboRun, AResetStopsTheRunsSequenceAndSaysSo) {
  ScoreManager& score = level.score();
  level.pot("Yellow1");
  EXPECT_TRUE(score.comboMultiplierCoroutine.running());
  EXPECT_TRUE(score.setPointsCoroutine.running());
  level.contact("PlayerBall", "Red1", {1, 0, 0});
  EXPECT_EQ(score.combo, 0);
  EXPECT_FALSE(score.comboActive);
  // Checked without a frame after the contact: the reset itself must stop the sequence and clear
  // its handle, not leave that to the next update.
  EXPECT_FALSE(score.comboMultiplierCoroutine.running());
  EXPECT_TRUE(score.setFoulsCoroutine.running());
  // The points and foul labels each have a sequence of their own, which ends by itself after ten
  // seconds.
  level.play(10.1f);
  EXPECT_FALSE(score.setPointsCoroutine.running());
  EXPECT_FALSE(score.setFoulsCoroutine.running());
}

// Every foul, whoever notices it, is charged the same way.
TEST_F(ComboRun, AFoulFromAPocketABallOrThePlayerIsChargedAlike) {
  ScoreManager& score = level.score();
  struct Case {
    const char* what;
    std::function<void()> act;
    int value;
  };
  // The level carries on from one case to the next, so each case uses a different ball.
  const Case cases[] = {
      {"red potted", [&] { level.pot("Red1"); }, -5},
      {"red off the table", [&] { level.fallOff("Red2"); }, -5},
      {"red touched",
       [&] {
         level.contact("PlayerBall", "Red3", {1, 0, 0});
       },
       -2},
      {"player off the table", [&] { level.fallOff("PlayerBall"); }, -10},
  };
  // Counts the fouls so far and also picks the next yellow, so the cases pot Yellow1 to Yellow4 in
  // turn.
  int fouls = 0;
  for (const Case& c : cases) {
    level.pot("Yellow" + std::to_string(fouls + 1));  // an open run, which the foul closes
    // Read after the opening yellow, so the difference is the foul alone. That run stands at 1, so
    // the foul is charged unmultiplied.
    const int before = score.score;
    c.act();
    ++fouls;
    EXPECT_EQ(score.score, before + c.value) << c.what;
    EXPECT_EQ(score.combo, 0) << c.what;
    EXPECT_EQ(score.foulCount, fouls) << c.what;
    // fouls holds the latest foul's value, not a sum: after the second case it is -5 while
    // foulCount is 2.
    EXPECT_EQ(score.fouls, c.value) << c.what;
    EXPECT_TRUE(score.foulsText->enabled) << c.what;
  }
}

TEST_F(ComboRun, TheGaugeEmptiesOverTheWindowAndKeepsItsLastFill) {
  ScoreManager& score = level.score();
  level.pot("Yellow1");
  level.play(5);
  // Half of the ten-second window is gone. The tolerance of 0.02 is 0.2 s of that window, which
  // leaves room for the length of a frame.
  EXPECT_NEAR(score.comboTimer->fillAmount, 0.5f, 0.02f);
  level.play(5.5f);
  EXPECT_EQ(score.combo, 0);
  // The last update before the window closes leaves a small remainder, and nothing clears it
  // afterwards. Two more seconds must not move it.
  const float last = score.comboTimer->fillAmount;
  EXPECT_LT(last, 0.02f);
  level.play(2);
  EXPECT_EQ(score.comboTimer->fillAmount, last);
}

TEST_F(ComboRun, APauseLongerThanTheWindowEndsNothing) {
  ScoreManager& score = level.score();
  level.pot("Yellow1");
  level.pot("Red1");
  level.pot("Yellow2");
  // The pot, foul and pot before this leave three things on a timer: the run, the points label and
  // the foul label. At scale 0 game time stands still, so 15 s of frames use up none of their ten
  // seconds. After the pause 9.8 s still fit in, and 10.1 s do not.
  level.engine.services.clock.setTimeScale(0);
  level.play(15);
  EXPECT_EQ(score.combo, 1);
  EXPECT_TRUE(score.pointsToScoreText->enabled);
  EXPECT_TRUE(score.foulsText->enabled);
  level.engine.services.clock.setTimeScale(1);
  level.play(9.8f);
  EXPECT_EQ(score.combo, 1);
  level.play(0.3f);
  EXPECT_EQ(score.combo, 0);
  EXPECT_FALSE(score.foulsText->enabled);
}

TEST(FoulLabel, TakesItsColourFromTheFoulsValue) {
  struct Case {
    int value;
    Rgba colour;
  };
  // A manager built without a level is enough here, as only its default colours are read.
  const ScoreManager colours;
  // The colour goes by exact value: -2 and -5 are red and -10 is black. No event charges -3; it
  // stands for any other value, which falls back to white.
  for (const Case c : {Case{-2, colours.red}, {-5, colours.red}, {-10, colours.black}, {-3, colours.white}}) {
    ScoringFixture level;
    level.start("UK8Ball");
    ScoreManager& score = level.score();
    score.AddFouls(c.value);
    EXPECT_EQ(score.foulsText->text, std::to_string(c.value));
    EXPECT_EQ(score.foulsText->colour, c.colour) << c.value;
    EXPECT_TRUE(score.foulsText->enabled);
    EXPECT_EQ(score.foulCount, 1);
  }
}

TEST(FoulLabel, ANewFoulReplacesTheLastAndShowsForAFullTenSeconds) {
  ScoringFixture level;
  level.start("UK8Ball");
  ScoreManager& score = level.score();
  score.AddFouls(-10);
  level.play(6);
  score.AddFouls(-2);
  EXPECT_EQ(score.foulsText->text, "-2");
  EXPECT_EQ(score.foulsText->colour, score.red);
  // 15.8 s after the first foul and 9.8 s after the second: the label would be gone by now if the
  // first foul's timer were still running.
  level.play(9.8f);
  EXPECT_TRUE(score.foulsText->enabled);
  EXPECT_EQ(score.foulsText->alpha, 1);
  level.play(0.3f);
  EXPECT_FALSE(score.foulsText->enabled);
  EXPECT_EQ(score.fouls, 0);
  EXPECT_EQ(score.foulCount, 2);
  // The alpha is read one frame after the label is disabled, so the two need not happen in the
  // same frame.
  level.engine.frame();
  EXPECT_EQ(score.foulsText->alpha, 0);
}

TEST(ScoreBadge, TurnsRedBelowZeroAndBackAtZero) {
  ScoringFixture level;
  level.start("UK8Ball");
  ScoreManager& score = level.score();
  score.AddToScore(-2);
  level.engine.frame();
  EXPECT_EQ(score.badgeIcon->colour, score.redAlpha);
  // Brings the total from -2 to exactly 0, the boundary, which counts as not negative.
  score.AddToScore(2);
  level.engine.frame();
  EXPECT_EQ(score.badgeIcon->colour, score.whiteAlpha);
}

TEST(ShotCounter, IsLeftAloneAtStartThenShowsAtLeastTwoDigits) {
  ScoringFixture level;
  level.engine.load("UK8Ball");
  // The placeholder is put in before the first frame, so it survives only if starting the level
  // does not write the counter.
  level.score().shotsTakenText->text = "--";
  level.engine.frame();
  ScoreManager& score = level.score();
  EXPECT_EQ(score.shotsTakenText->text, "--");
  score.ShotTaken();
  EXPECT_EQ(score.shotsTakenText->text, "01");
  // 99 more shots on top of the first make 100: two digits are a minimum width, not a limit.
  for (int k = 1; k < 100; ++k) score.ShotTaken();
  EXPECT_EQ(score.shotsTakenText->text, "100");
}

// One row of the icon table. The colour is a pointer to member, so the expected value is read from
// the very manager under test.
struct IconCase {
  const char* scene;
  int ballsLeft;
  bool textShown;
  Rgba ScoreManager::*colour;
};

class BallsLeftIcon : public ::testing::TestWithParam<IconCase> {};

// With the colour comes the caption "Next" wherever the count is hidden, so
// the pill never shows its icon beside an empty half.
TEST_P(BallsLeftIcon, TakesTheColourOfTheBallThatIsOnOneSecondLater) {
  const IconCase c = GetParam();
  ScoringFixture level;
  level.start(c.scene);
  ScoreManager& score = level.score();
  const Rgba before{0.1f, 0.2f, 0.3f, 0.4f};
  // Lets the colour change that the level start set going finish first. It comes about a second in
  // and would otherwise overwrite the marker colour set below.
  level.play(2);
  score.ballsLeftIcon->colour = before;
  score.ballsLeft = c.ballsLeft;
  score.BallsLeftCounter();
  EXPECT_EQ(score.ballsLeftText->text, std::to_string(c.ballsLeft));
  EXPECT_EQ(score.ballsLeftText->enabled, c.textShown);
  // The count's text and visibility change within the call, but the colour waits a second:
  // unchanged at 0.9 s, changed by 1.1 s.
  level.play(0.9f);
  EXPECT_EQ(score.ballsLeftIcon->colour, before);
  level.play(0.2f);
  EXPECT_EQ(score.ballsLeftIcon->colour, score.*c.colour);
  ASSERT_NE(score.ballsLeftCaption, nullptr);
  EXPECT_EQ(score.ballsLeftCaption->text, "Next");
  EXPECT_EQ(score.ballsLeftCaption->enabled, !c.textShown);
}

// UK8Ball, RivalReds and Ice share one yellow, and in the 8-ball modes a count of 0 or -1 hides
// the text and gives black. 9Ball hides the count throughout, and the colour follows the ball
// numbered 9 - ballsLeft: with 5 left it is ball 4, purple.
INSTANTIATE_TEST_SUITE_P(Modes, BallsLeftIcon,
                         ::testing::Values(IconCase{"UK8Ball", 7, true, &ScoreManager::ballsLeftUKYellow},
                                           IconCase{"RivalReds", 1, true, &ScoreManager::ballsLeftUKYellow},
                                           IconCase{"Ice", 3, true, &ScoreManager::ballsLeftUKYellow},
                                           IconCase{"UK8Ball", 0, false, &ScoreManager::black},
                                           IconCase{"US8Ball", 7, true, &ScoreManager::ballsLeftUS1Yellow},
                                           IconCase{"US8Ball", -1, false, &ScoreManager::black},
                                           IconCase{"9Ball", 8, false, &ScoreManager::ballsLeftUS1Yellow},
                                           IconCase{"9Ball", 7, false, &ScoreManager::ballsLeftUS2Blue},
                                           IconCase{"9Ball", 6, false, &ScoreManager::ballsLeftUS3Red},
                                           IconCase{"9Ball", 5, false, &ScoreManager::ballsLeftUS4Purple},
                                           IconCase{"9Ball", 4, false, &ScoreManager::ballsLeftUS5Orange},
                                           IconCase{"9Ball", 3, false, &ScoreManager::ballsLeftUS6Green},
                                           IconCase{"9Ball", 2, false, &ScoreManager::ballsLeftUS7Brown},
                                           IconCase{"9Ball", 1, false, &ScoreManager::ballsLeftUS8Black},
                                           IconCase{"9Ball", 0, false, &ScoreManager::ballsLeftUS9Ball}));

TEST(NineBallTag, NamesTheNextBallAtOnceAndNeverTheNine) {
  // Indexed by the balls left, so it reads backwards: the tag's number is 9 - left, as in 8 left
  // for US1Ball. At 0 left that would give the nine, but the tag stays at US8Ball.
  const char* expected[] = {"US8Ball", "US8Ball", "US7Ball", "US6Ball", "US5Ball",
                            "US4Ball", "US3Ball", "US2Ball", "US1Ball"};
  ScoringFixture level;
  level.engine.load("9Ball");
  level.engine.frame();
  ScoreManager& score = level.score();
  EXPECT_EQ(score.ballCurrentTag, "US1Ball");
  for (int left = 8; left >= 0; --left) {
    score.ballsLeft = left;
    score.BallsLeftCounter();
    EXPECT_EQ(score.ballCurrentTag, expected[left]) << left;
  }
  // Counts outside 0 to 8 leave the tag at US8Ball, where the loop above ended.
  for (int out : {9, -1}) {
    score.ballsLeft = out;
    score.BallsLeftCounter();
    EXPECT_EQ(score.ballCurrentTag, "US8Ball") << out;
  }
}

TEST(NineBallTag, ComesAtLevelStartWithTheFirstColourASecondLater) {
  ScoringFixture level;
  level.engine.load("9Ball");
  level.engine.frame(0.1f);
  ScoreManager& score = level.score();
  EXPECT_EQ(score.ballsLeft, 8);
  EXPECT_EQ(score.ballCurrentTag, "US1Ball");
  // The tag is ready after the first frame, while the icon still waits for its one-second delay.
  EXPECT_NE(score.ballsLeftIcon->colour, score.ballsLeftUS1Yellow);
  level.play(1.1f);
  EXPECT_EQ(score.ballsLeftIcon->colour, score.ballsLeftUS1Yellow);
}

TEST(LastYellow, HidesTheCountAtOnceBlackensTheIconLaterAndPutsTheBlackOnNextFrame) {
  ScoringFixture level;
  level.data.balls = testing::ukBalls();
  level.start("UK8Ball");
  ScoreManager& score = level.score();
  for (int k = 1; k <= 6; ++k) level.pot("Yellow" + std::to_string(k));
  // Lets the colour changes of the first six pots run out, so that the one seen below belongs to
  // the seventh.
  level.play(2);
  level.pot("Yellow7");
  EXPECT_EQ(score.ballsLeft, 0);
  EXPECT_FALSE(score.ballsLeftText->enabled);
  // The pot brings the count to 0 at once, but onBlack follows only on the next frame.
  EXPECT_FALSE(score.onBlack);
  level.engine.frame(0.1f);
  EXPECT_TRUE(score.onBlack);
  EXPECT_EQ(score.ballsLeftIcon->colour, score.ballsLeftUKYellow);
  EXPECT_FALSE(score.ballsLeftCaption->enabled);  // not beside the yellow
  level.play(1);
  EXPECT_EQ(score.ballsLeftIcon->colour, score.black);
  EXPECT_TRUE(score.ballsLeftCaption->enabled);
}

}  // namespace
}  // namespace cueless
