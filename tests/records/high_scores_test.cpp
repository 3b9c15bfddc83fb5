#include "records/HighScores.h"

#include <gtest/gtest.h>

#include "fixtures/ScoringScene.h"

namespace cueless {
namespace {

using testing::ScoringFixture;

const char* const kModes[] = {"UK8Ball", "US8Ball", "9Ball", "RivalReds", "Ice"};

TEST(RecordKeys, AreThePrefixAndTheModesSceneName) {
  const HighScores records;
  for (int index = 1; index <= 5; ++index) {
    const HighScores::Mode& m = *HighScores::mode(index);
    const std::string scene = kModes[index - 1];
    EXPECT_EQ(records.*m.bestScore, "BestScore" + scene);
    EXPECT_EQ(records.*m.bestTime, "BestTime" + scene);
    EXPECT_EQ(records.*m.finishFouls, "FinishFouls" + scene);
    EXPECT_EQ(records.*m.bestCombo, "BestCombo" + scene);
    EXPECT_EQ(records.*m.finishShots, "FinishShots" + scene);
  }
  EXPECT_EQ(HighScores::mode(0), nullptr);
  EXPECT_EQ(HighScores::mode(6), nullptr);
  EXPECT_EQ(records.mainMenuBestTime, "MainMenuBestTime");
}

TEST(RecordDefaults, AFreshStoreGetsTheNoRecordMarksButNoScoreOrComboAndIsNotSaved) {
  ScoringFixture level;
  level.engine.load("MainMenu");
  const testing::MemoryPrefs& prefs = level.engine.prefs;
  for (const std::string mode : kModes) {
    EXPECT_EQ(prefs.entries().at("BestTime" + mode), PrefValue(999.0f)) << mode;
    EXPECT_EQ(prefs.entries().at("FinishFouls" + mode), PrefValue(999)) << mode;
    EXPECT_EQ(prefs.entries().at("FinishShots" + mode), PrefValue(999)) << mode;
    EXPECT_FALSE(prefs.hasKey("BestScore" + mode)) << mode;
    EXPECT_FALSE(prefs.hasKey("BestCombo" + mode)) << mode;
  }
  EXPECT_EQ(prefs.entries().at("MainMenuBestTime"), PrefValue(999.0f));
  EXPECT_EQ(prefs.saves, 0);
}

TEST(RecordDefaults, CompleteAStoreAndLeaveItsValues) {
  ScoringFixture level;
  level.engine.prefs.setFloat("BestTimeUK8Ball", 42.5f);
  level.engine.prefs.setFloat("MainMenuBestTime", 12.0f);
  level.engine.load("UK8Ball");
  EXPECT_FLOAT_EQ(level.engine.prefs.getFloat("BestTimeUK8Ball"), 42.5f);
  EXPECT_FLOAT_EQ(level.engine.prefs.getFloat("MainMenuBestTime"), 12.0f);
  EXPECT_EQ(level.engine.prefs.getInt("FinishFoulsUK8Ball"), 999);
}

TEST(RecordsScreen, ShowsADashForEveryRecordOfAFreshStore) {
  ScoringFixture level;
  level.start("UK8Ball");
  const HighScores& records = level.get<HighScores>();
  const HighScores::Mode& m = *HighScores::mode(1);
  for (auto text : {m.bestScoreText, m.bestTimeText, m.finishFoulsText, m.bestComboText, m.finishShotsText})
    EXPECT_EQ((records.*text)->text, "-") << (records.*text)->object().name();
}

TEST(RecordsScreen, ShowsStoredRecordsAndDashesOnlyTheMissing) {
  struct Case {
    float time;
    int score, fouls, combo, shots;
    const char *timeText, *scoreText, *foulsText, *comboText, *shotsText;
  };
  for (const Case c : {Case{999.0f, 0, 999, 0, 999, "-", "-", "-", "-", "-"},
                       {998.99f, 1, 998, 1, 998, "998.99", "1", "998", "1", "998"},
                       {45.3f, -5, 0, -1, 15, "45.3", "-", "0", "-", "15"},
                       {60.0f, 250, 1000, 4, 1000, "60", "250", "-", "4", "-"}}) {
    ScoringFixture level;
    testing::MemoryPrefs& prefs = level.engine.prefs;
    prefs.setFloat("BestTime9Ball", c.time);
    prefs.setInt("BestScore9Ball", c.score);
    prefs.setInt("FinishFouls9Ball", c.fouls);
    prefs.setInt("BestCombo9Ball", c.combo);
    prefs.setInt("FinishShots9Ball", c.shots);
    level.start("9Ball");
    const HighScores& r = level.get<HighScores>();
    EXPECT_EQ(r.bestTime9BallText->text, c.timeText) << c.time;
    EXPECT_EQ(r.bestScore9BallText->text, c.scoreText) << c.score;
    EXPECT_EQ(r.finishFouls9BallText->text, c.foulsText) << c.fouls;
    EXPECT_EQ(r.bestCombo9BallText->text, c.comboText) << c.combo;
    EXPECT_EQ(r.finishShots9BallText->text, c.shotsText) << c.shots;
  }
}

// The menu's records screen shows every mode; a level only its own.
TEST(RecordsScreen, TheMenuFillsEveryModeALevelOnlyItsOwn) {
  struct Case {
    const char* scene;
    int filled[5];
  };
  for (const Case c : {Case{"MainMenu", {1, 1, 1, 1, 1}}, {"RivalReds", {0, 0, 0, 1, 0}}, {"Sandbox", {0}}}) {
    ScoringFixture level;
    level.engine.load(c.scene);
    HighScores& records = level.get<HighScores>();
    // Labels of every mode, so that an untouched one shows.
    std::vector<std::unique_ptr<TextLabel>> labels;
    for (int index = 1; index <= 5; ++index) {
      const HighScores::Mode& m = *HighScores::mode(index);
      for (auto text :
           {m.bestScoreText, m.bestTimeText, m.finishFoulsText, m.bestComboText, m.finishShotsText}) {
        labels.push_back(std::make_unique<TextLabel>());
        labels.back()->text = "untouched";
        records.*text = labels.back().get();
      }
    }
    level.engine.frame();
    for (int index = 1; index <= 5; ++index) {
      const HighScores::Mode& m = *HighScores::mode(index);
      const char* expected = c.filled[index - 1] ? "-" : "untouched";
      for (auto text :
           {m.bestScoreText, m.bestTimeText, m.finishFoulsText, m.bestComboText, m.finishShotsText})
        EXPECT_EQ((records.*text)->text, expected) << c.scene << " mode " << index;
    }
  }
}

TEST(RecordsScreen, AfterARefreshShowsEveryRecordAsANumber) {
  ScoringFixture level;
  level.start("Ice");
  HighScores& records = level.get<HighScores>();
  records.UpdateHighScoresIce();
  EXPECT_EQ(records.bestScoreIceText->text, "0");
  EXPECT_EQ(records.bestTimeIceText->text, "999");
  EXPECT_EQ(records.finishFoulsIceText->text, "999");
  EXPECT_EQ(records.bestComboIceText->text, "0");
  EXPECT_EQ(records.finishShotsIceText->text, "999");
}

TEST(TimeText, RoundsToTwoDecimalsHalfToEvenWithoutTrailingZeros) {
  struct Case {
    float seconds;
    const char* shown;
  };
  for (const Case c : {Case{45.3f, "45.3"},
                       {60.0f, "60"},
                       {999.0f, "999"},
                       {83.456f, "83.46"},
                       {0.125f, "0.12"},
                       {0.375f, "0.38"},
                       {12.005f, "12.01"},
                       {998.99f, "998.99"},
                       {0, "0"}})
    EXPECT_EQ(HighScores::timeText(c.seconds), c.shown) << c.seconds;
}

TEST(ResetPlayerPrefs, ErasesEverythingAndSavesAtOnce) {
  ScoringFixture level;
  level.engine.prefs.setInt("BestScoreUK8Ball", 300);
  level.start("MainMenu");
  HighScores& records = level.get<HighScores>();
  const int saves = level.engine.prefs.saves;
  records.ResetPlayerPrefs();
  EXPECT_TRUE(level.engine.prefs.entries().empty());
  EXPECT_EQ(level.engine.prefs.saves, saves + 1);
  level.start("MainMenu");
  EXPECT_EQ(level.engine.prefs.getInt("FinishShotsUK8Ball"), 999);
  EXPECT_FALSE(level.engine.prefs.hasKey("BestScoreUK8Ball"));
}

}  // namespace
}  // namespace cueless
