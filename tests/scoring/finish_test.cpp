/*
 * Finishes levels with chosen figures and checks what comes of them: bonuses, final score, badge,
 * applause, results screen, stored records and run history. The fixture starts a scene, overwrites
 * the figures that play would have gathered and then calls FinishResult, so no ball has to be
 * potted. FinishResult does its work within that one call, and the tests read the labels, store
 * and sounds right after it without running a frame. Store and history belong to the fixture, so
 * they carry over when one test finishes several levels.
 */
#include <gtest/gtest.h>

#include "fixtures/ScoringScene.h"
#include "records/HighScores.h"
#include "scoring/ScoreManager.h"

namespace cueless {
namespace {

using testing::ScoringFixture;

// The defaults are the worked example several tests share, with a final score of 153. Tests that
// pass bare values rely on the member order: score, shots, fouls, bestCombo, time.
struct Figures {
  int score = 100, shots = 20, fouls = 1, bestCombo = 3;
  float time = 65.4f;
};

// A level of the mode, finished with these figures.
class Finish : public ::testing::Test {
 protected:
  // The figures are set after the start, which brings up a new scene, and before FinishResult,
  // which reads them. The reference returned belongs to that scene, so use it only until the next
  // call.
  ScoreManager& finish(const Figures& f, const char* scene = "UK8Ball") {
    level.start(scene);
    ScoreManager& score = level.score();
    score.score = f.score;
    score.shotsTaken = f.shots;
    score.foulCount = f.fouls;
    score.bestCombo = f.bestCombo;
    level.get<LevelManager>().levelTime = f.time;
    score.FinishResult();
    return score;
  }
  ScoringFixture level;
};

// 20 shots earn 40, 65.4 s earns 20 and one foul earns 20, together 80. Each shot then costs a
// point, and the time costs 6.54 rounded to 7, so 100 + 80 - 20 - 7 = 153, which is in the bronze
// range.
TEST_F(Finish, AddsTheBonusesAndChargesShotsAndTime) {
  ScoreManager& score = finish({});
  EXPECT_EQ(score.bonusLowShots, 40);
  EXPECT_EQ(score.bonusFastClear, 20);
  EXPECT_EQ(score.bonusNoFouls, 20);
  EXPECT_EQ(score.finishBonusTotal, 80);
  EXPECT_EQ(score.finishFinalScore, 100 + 80 - 20 - 7);
  EXPECT_EQ(score.finishBadgeIcon->colour, score.bronze);
  EXPECT_EQ(level.sounds(), std::vector<std::string>{"clappingSoft"});
  const std::pair<TextLabel*, const char*> shown[] = {
      {score.finishScoreText, "100"},     {score.finishTimeText, "65.4"},
      {score.finishShotsText, "20"},      {score.finishFoulsText, "1"},
      {score.finishBestComboText, "3"},   {score.bonusLowShotsText, "40"},
      {score.bonusNoFoulsText, "20"},     {score.bonusFastClearText, "20"},
      {score.finishBonusTotalText, "80"}, {score.finishFinalScoreText, "153"}};
  for (const auto& [label, text] : shown) EXPECT_EQ(label->text, text) << label->object().name();
}

// Shots count up to and including 15, 20 and 25 for 50, 40 and 30 points. Fouls give 25 for none,
// 20 for up to 2 and 15 for 3. Times must be under 60, 75 and 100 s for 25, 20 and 15, so exactly
// 60 already drops a rung.
TEST_F(Finish, EachBonusLadderTakesTheFirstRungThatHolds) {
  struct Case {
    int shots, fouls;
    float time;
    int lowShots, noFouls, fastClear;
  };
  for (const Case c : {Case{15, 0, 59.9f, 50, 25, 25},
                       {16, 1, 60, 40, 20, 20},
                       {20, 2, 74.9f, 40, 20, 20},
                       {25, 3, 75, 30, 15, 15},
                       {26, 4, 99.9f, 0, 0, 15},
                       {40, 9, 100, 0, 0, 0}}) {
    ScoreManager& score = finish({0, c.shots, c.fouls, 0, c.time});
    EXPECT_EQ(score.bonusLowShots, c.lowShots) << c.shots << " shots";
    EXPECT_EQ(score.bonusNoFouls, c.noFouls) << c.fouls << " fouls";
    EXPECT_EQ(score.bonusFastClear, c.fastClear) << c.time << " s";
  }
}

// 65 s is 6.5 points and goes to 6, 75 s is 7.5 and goes to 8; likewise 45 gives 4 and 55 gives 6.
// Values off the tie round normally, 6.54 to 7. The label is rounded on its own, to two decimals.
TEST_F(Finish, TenSecondsCostAPointRoundedHalfToEven) {
  struct Case {
    float time;
    int cost;
    const char* shown;
  };
  for (const Case c : {Case{65, 6, "65"},
                       {75, 8, "75"},
                       {65.4f, 7, "65.4"},
                       {83.456f, 8, "83.46"},
                       {83.5f, 8, "83.5"},
                       {0.125f, 0, "0.12"},
                       {45, 4, "45"},
                       {55, 6, "55"}}) {
    ScoreManager& score = finish({500, 0, 0, 0, c.time});
    // The bonus is read back from the result, because the fast-clear part changes with the time of
    // the row.
    EXPECT_EQ(score.finishFinalScore, 500 + score.finishBonusTotal - c.cost) << c.time;
    EXPECT_EQ(score.finishTimeText->text, c.shown) << c.time;
  }
}

TEST_F(Finish, TheFinalScoreChoosesBadgeAndApplause) {
  struct Case {
    int finalScore;
    // A pointer to member, since the colours are fields of the ScoreManager that each round
    // creates anew.
    Rgba ScoreManager::*badge;
    const char* clip;
    float volume;
  };
  // No shots, no time and no fouls: the bonuses add 50 + 25 + 25.
  for (const Case c : {Case{300, &ScoreManager::gold, "clappingAndCheering", 1},
                       {299, &ScoreManager::silver, "clappingMedium", 1},
                       {200, &ScoreManager::silver, "clappingMedium", 1},
                       {100, &ScoreManager::bronze, "clappingSoft", 0.66f},
                       {99, &ScoreManager::whiteAlpha, "clappingSoft", 0.33f},
                       {1, &ScoreManager::whiteAlpha, "clappingSoft", 0.33f},
                       {0, &ScoreManager::redAlpha, nullptr, 0},
                       {-40, &ScoreManager::redAlpha, nullptr, 0}}) {
    // The bonuses add 100 and nothing is charged, so a starting score 100 lower lands exactly on
    // the wanted result; the assertion below guards that sum.
    ScoreManager& score = finish({c.finalScore - 100, 0, 0, 0, 0});
    ASSERT_EQ(score.finishFinalScore, c.finalScore);
    EXPECT_EQ(score.finishBadgeIcon->colour, score.*c.badge) << c.finalScore;
    std::vector<AudioRecord> played;
    // Taking the records also empties the device, so each round sees only its own sounds.
    for (const AudioRecord& r : level.engine.audio.takeRecords())
      if (r.kind == "oneshot") played.push_back(r);
    // A null clip marks the rows where a final score of 0 or less has to end in silence.
    if (!c.clip) {
      EXPECT_TRUE(played.empty()) << c.finalScore;
      continue;
    }
    ASSERT_EQ(played.size(), 1u) << c.finalScore;
    EXPECT_EQ(played[0].clip, c.clip);
    EXPECT_FLOAT_EQ(played[0].volume, c.volume);
    EXPECT_EQ(played[0].source, "ScoreManager");
  }
}

TEST_F(Finish, PlaysNoApplauseWithSoundOff) {
  // For this key 1 means sound off. It is stored before the level starts, and the badge is still
  // chosen as usual.
  level.engine.prefs.setInt("Sound", 1);
  ScoreManager& score = finish({400, 0, 0, 0, 0});
  EXPECT_EQ(score.finishBadgeIcon->colour, score.gold);
  EXPECT_TRUE(level.sounds().empty());
}

TEST_F(Finish, SwapsTheDisplaysForTheResultsAndFreezesTheFigures) {
  ScoreManager& score = finish({});
  EXPECT_TRUE(score.levelComplete);
  EXPECT_TRUE(score.finishResultsCanvas->enabled);
  EXPECT_TRUE(score.hideFinishResultsCanvas->enabled);
  for (UiPanel* p : {score.scoreCanvas, score.staticCanvas, score.ballsLeftCanvas, score.shotsTakenCanvas,
                     score.comboCanvas})
    EXPECT_FALSE(p->enabled) << p->object().name();
  EXPECT_FALSE(score.comboCanvasGO->activeSelf());
  // Calls that arrive after the finish must not reach the figures already taken over for the
  // results.
  score.AddFouls(-5);
  score.AddToScore(-5);
  EXPECT_EQ(score.finishScore, 100);
  EXPECT_EQ(score.finishFouls, 1);
  EXPECT_EQ(score.finishFinalScoreText->text, "153");
}

// The store is seeded with a mix of better and worse records, so each is judged by itself: three
// are replaced and two stay. The single save covers them all, and the screen shows the merged set,
// not just this run.
TEST_F(Finish, WritesOnlyBetterRecordsAndAlwaysSavesAndRefreshes) {
  testing::MemoryPrefs& prefs = level.engine.prefs;
  prefs.setInt("BestScoreUK8Ball", 500);
  prefs.setFloat("BestTimeUK8Ball", 70.0f);
  prefs.setInt("FinishFoulsUK8Ball", 0);
  prefs.setInt("BestComboUK8Ball", 2);
  prefs.setInt("FinishShotsUK8Ball", 30);
  const int savesBefore = prefs.saves;
  finish({});
  EXPECT_EQ(prefs.getInt("BestScoreUK8Ball"), 500);           // 153 is worse
  EXPECT_FLOAT_EQ(prefs.getFloat("BestTimeUK8Ball"), 65.4f);  // faster
  EXPECT_EQ(prefs.getInt("FinishFoulsUK8Ball"), 0);           // 1 is worse
  EXPECT_EQ(prefs.getInt("BestComboUK8Ball"), 3);             // higher
  EXPECT_EQ(prefs.getInt("FinishShotsUK8Ball"), 20);          // fewer
  EXPECT_EQ(prefs.saves, savesBefore + 1);
  const ModeRecords& records = *level.get<HighScores>().records(gameMode(1));
  EXPECT_EQ(records.bestScoreText->text, "500");
  EXPECT_EQ(records.bestTimeText->text, "65.4");
  EXPECT_EQ(records.finishFoulsText->text, "0");
  EXPECT_EQ(records.bestComboText->text, "3");
  EXPECT_EQ(records.finishShotsText->text, "20");
}

// The new store's 999 marks lose to any real time, foul or shot count here, and the absent score
// and combo lose to 153 and 3.
TEST_F(Finish, AFirstClearBeatsTheDefaultsOfEachMode) {
  for (const char* mode : {"UK8Ball", "US8Ball", "9Ball", "RivalReds", "Ice"}) {
    finish({}, mode);
    const std::string m = mode;
    const testing::MemoryPrefs& prefs = level.engine.prefs;
    EXPECT_EQ(prefs.getInt("BestScore" + m), 153) << m;
    EXPECT_FLOAT_EQ(prefs.getFloat("BestTime" + m), 65.4f) << m;
    EXPECT_EQ(prefs.getInt("FinishFouls" + m), 1) << m;
    EXPECT_EQ(prefs.getInt("BestCombo" + m), 3) << m;
    EXPECT_EQ(prefs.getInt("FinishShots" + m), 20) << m;
  }
}

// The erase has to fall between the start and FinishResult, so the steps of finish() are written
// out here. With the 999 marks gone there is nothing stored to beat, and the result must still be
// written.
TEST_F(Finish, KeepsTheResultWhenTheRecordsWereErasedDuringTheLevel) {
  level.start("9Ball");
  level.engine.prefs.deleteAll();
  ScoreManager& score = level.score();
  score.score = 100;
  score.shotsTaken = 20;
  score.foulCount = 1;
  level.get<LevelManager>().levelTime = 65.4f;
  score.FinishResult();
  const testing::MemoryPrefs& prefs = level.engine.prefs;
  EXPECT_FLOAT_EQ(prefs.getFloat("BestTime9Ball"), 65.4f);
  EXPECT_EQ(prefs.getInt("FinishFouls9Ball"), 1);
  EXPECT_EQ(prefs.getInt("FinishShots9Ball"), 20);
  EXPECT_EQ(prefs.getInt("BestScore9Ball"), 153);
}

// The first run totals 280 + 100 - 15 - 6 = 359, over the 300 needed for gold; its 58.5 s cost
// 5.85, rounded to 6. Runs come back in the order they were finished and only for the mode asked
// for.
TEST_F(Finish, AppendsTheRunToTheHistoryWithItsFiguresAndMedal) {
  finish({.score = 280, .shots = 15, .fouls = 0, .bestCombo = 7, .time = 58.5f}, "US8Ball");
  finish({}, "US8Ball");
  const std::vector<RunRecord> runs = level.engine.history.runs("US8Ball");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].mode, "US8Ball");
  EXPECT_EQ(runs[0].finalScore, 280 + 100 - 15 - 6);  // bonuses 50 + 25 + 25, a point per ten seconds
  EXPECT_EQ(runs[0].time, 58.5f);
  EXPECT_EQ(runs[0].fouls, 0);
  EXPECT_EQ(runs[0].bestCombo, 7);
  EXPECT_EQ(runs[0].shots, 15);
  EXPECT_EQ(runs[0].medal, "gold");
  EXPECT_EQ(runs[1].finalScore, 153);
  EXPECT_EQ(runs[1].medal, "bronze");
  EXPECT_TRUE(level.engine.history.runs("UK8Ball").empty());
}

// The one switch a replayed level turns off: its finish adds no run.
TEST_F(Finish, AddsNoRunWhileRunsAreNotKept) {
  level.start("UK8Ball");
  // Set after the start, because the HighScores it changes belongs to the scene just brought up.
  level.get<HighScores>().keepsRuns = false;
  level.score().FinishResult();
  EXPECT_TRUE(level.engine.history.all.empty());
}

// Sandbox has no record keys, so the finish leaves the entries as they were and adds no run, yet
// it still saves once and opens the results.
TEST_F(Finish, AModeWithoutRecordsStillShowsTheResultsAndSaves) {
  level.start("Sandbox");
  // Copied after the start, so marks filled in while the scene comes up do not count as a change.
  const auto keysBefore = level.engine.prefs.entries();
  ScoreManager& score = level.score();
  const int savesBefore = level.engine.prefs.saves;
  score.score = 100;
  score.FinishResult();
  EXPECT_EQ(level.engine.prefs.entries(), keysBefore);
  EXPECT_EQ(level.engine.prefs.saves, savesBefore + 1);
  EXPECT_TRUE(score.finishResultsCanvas->enabled);
  EXPECT_TRUE(level.engine.history.all.empty());
}

}  // namespace
}  // namespace cueless
