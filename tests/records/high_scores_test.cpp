/*
 * Runs the records, their medals, the unlock flags, the runs chart and the reset against a scene
 * with an in-memory store. A test seeds the store or the run history first and then brings up a
 * scene, because the missing marks are filled in and the unlocks judged while the scene comes up.
 * Loading alone leaves the screen unpainted until the next frame, so tests that plant colours or
 * swap in their own elements do it between load and frame. Starting a level covers both steps, and
 * its texts can be read straight away. Medal colours are compared with the fields of the scene's
 * own HighScores, not with fixed values.
 */
#include "records/HighScores.h"

#include <gtest/gtest.h>

#include "fixtures/ScoringScene.h"

namespace cueless {
namespace {

using testing::ScoringFixture;

// The order is a contract: entry k is the mode that gameMode(k + 1) returns, and the first three
// are the pool modes that count towards the ball colours. Loops below rely on both.
const char* const kModes[] = {"UK8Ball", "US8Ball", "9Ball", "RivalReds", "Ice"};
// Tests plant this colour just before a refresh or frame; reading it back afterwards shows that
// nothing painted the element.
constexpr Rgba kSceneColour = Rgba::bytes(1, 2, 3, 4);  // what the scene data gave an element

// Pointers to members, not to labels, so one list serves whichever ModeRecords a test holds:
// (m.*text) picks that mode's label.
std::vector<TextLabel * ModeRecords::*> labelFields() {
  return {&ModeRecords::bestScoreText, &ModeRecords::bestTimeText, &ModeRecords::finishFoulsText,
          &ModeRecords::bestComboText, &ModeRecords::finishShotsText};
}

// Medal::None maps to the planted colour because a refresh that earns no medal leaves the element
// as it was; there is no separate "no medal" colour to expect.
Rgba colourOf(const HighScores& h, Medal medal) {
  switch (medal) {
    case Medal::Gold:
      return h.goldTrophy;
    case Medal::Silver:
      return h.silverTrophy;
    case Medal::Bronze:
      return h.bronzeTrophy;
    case Medal::None:
      break;
  }
  return kSceneColour;
}

// Build indexes 1 to 5 are the levels with records. The indexes on either side, 0 and 6, must give
// a null pointer, so callers have to check before they dereference.
TEST(RecordKeys, AreThePrefixAndTheModesSceneNameAndOnlyLevelsHaveThem) {
  const HighScores records;
  ASSERT_EQ(records.modeRecords.size(), 5u);
  for (int index = 1; index <= 5; ++index) {
    const ModeRecords& m = *records.records(gameMode(index));
    const std::string scene = kModes[index - 1];
    // Compares addresses: the record refers to the very object gameMode returns, not to a copy of
    // it.
    EXPECT_EQ(m.mode, &gameMode(index));
    EXPECT_EQ(m.bestScore, "BestScore" + scene);
    EXPECT_EQ(m.bestTime, "BestTime" + scene);
    EXPECT_EQ(m.finishFouls, "FinishFouls" + scene);
    EXPECT_EQ(m.bestCombo, "BestCombo" + scene);
    EXPECT_EQ(m.finishShots, "FinishShots" + scene);
    EXPECT_EQ(m.unlocksBallColours, index <= 3) << scene;
  }
  EXPECT_EQ(records.records(gameMode(0)), nullptr);
  EXPECT_EQ(records.records(gameMode(6)), nullptr);
  EXPECT_EQ(records.mainMenuBestTime, "MainMenuBestTime");
}

// For time, fouls and shots lower is better, so "no record" has to be a high number, 999, that a
// real result can beat. Score and combo are better when higher and need no mark, so their keys
// stay absent.
TEST(RecordDefaults, AFreshStoreGetsTheNoRecordMarksButNoScoreOrComboAndIsNotSaved) {
  ScoringFixture level;
  level.engine.load("MainMenu");
  const testing::MemoryPrefs& prefs = level.engine.prefs;
  for (const std::string mode : kModes) {
    // The lookup with at() throws on an absent key, so a default that was not written fails the
    // test instead of reading as some fallback value.
    EXPECT_EQ(prefs.entries().at("BestTime" + mode), PrefValue(999.0f)) << mode;
    EXPECT_EQ(prefs.entries().at("FinishFouls" + mode), PrefValue(999)) << mode;
    EXPECT_EQ(prefs.entries().at("FinishShots" + mode), PrefValue(999)) << mode;
    EXPECT_FALSE(prefs.hasKey("BestScore" + mode)) << mode;
    EXPECT_FALSE(prefs.hasKey("BestCombo" + mode)) << mode;
  }
  EXPECT_EQ(prefs.entries().at("MainMenuBestTime"), PrefValue(999.0f));
  // Filling in the marks changes the store but does not ask for a save.
  EXPECT_EQ(prefs.saves, 0);
}

// Only absent keys are filled: the two stored times survive the load, while the fouls key, which
// was not seeded, gets its 999.
TEST(RecordDefaults, CompleteAStoreAndLeaveItsValues) {
  ScoringFixture level;
  level.engine.prefs.setFloat("BestTimeUK8Ball", 42.5f);
  level.engine.prefs.setFloat("MainMenuBestTime", 12.0f);
  level.engine.load("UK8Ball");
  EXPECT_FLOAT_EQ(level.engine.prefs.getFloat("BestTimeUK8Ball"), 42.5f);
  EXPECT_FLOAT_EQ(level.engine.prefs.getFloat("MainMenuBestTime"), 12.0f);
  EXPECT_EQ(level.engine.prefs.getInt("FinishFoulsUK8Ball"), 999);
}

TEST(RecordsScreen, AFreshStoreShowsADashForEveryRecordAndRecoloursNothing) {
  ScoringFixture level;
  level.engine.load("UK8Ball");
  ModeRecords& m = *level.get<HighScores>().records(gameMode(1));
  for (UiImage* image : {m.medalIcon, m.trophyFinishFouls, m.trophyBestCombo, m.trophyFinishShots})
    image->colour = kSceneColour;
  // Planted after the load, when the scene's elements exist, and before the frame that paints
  // them.
  for (auto text : labelFields()) (m.*text)->colour = kSceneColour;
  level.engine.frame();
  for (auto text : labelFields()) {
    EXPECT_EQ((m.*text)->text, "-") << (m.*text)->object().name();
    EXPECT_EQ((m.*text)->colour, kSceneColour) << (m.*text)->object().name();
  }
  for (UiImage* image : {m.medalIcon, m.trophyFinishFouls, m.trophyBestCombo, m.trophyFinishShots})
    EXPECT_EQ(image->colour, kSceneColour) << image->object().name();
}

// Time, fouls and shots turn into a dash from 999 up, so 998 and 998.99 still show as numbers and
// 1000 does not. Score and combo need to be above 0: 1 shows, while 0, -5 and -1 give a dash. Zero
// fouls is a real record and shows as "0".
TEST(RecordsScreen, ShowsStoredRecordsAndDashesOnlyTheMissing) {
  struct Case {
    float time;
    int score, fouls, combo, shots;
    const char *timeText, *scoreText, *foulsText, *comboText, *shotsText;
  };
  // The list's type is deduced from the first row, which is why that one must name Case and the
  // others can be bare braces.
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
    const ModeRecords& r = *level.get<HighScores>().records(gameMode(3));
    EXPECT_EQ(r.bestTimeText->text, c.timeText) << c.time;
    EXPECT_EQ(r.bestScoreText->text, c.scoreText) << c.score;
    EXPECT_EQ(r.finishFoulsText->text, c.foulsText) << c.fouls;
    EXPECT_EQ(r.bestComboText->text, c.comboText) << c.combo;
    EXPECT_EQ(r.finishShotsText->text, c.shotsText) << c.shots;
  }
}

// The menu's records screens show every mode; a level only its own.
TEST(RecordsScreen, TheMenuFillsEveryModeALevelOnlyItsOwn) {
  struct Case {
    const char* scene;
    // One flag for each entry of kModes, in its order. Sandbox has no records of its own, and its
    // single {0} leaves the other four flags zero as well.
    int filled[5];
  };
  for (const Case c : {Case{"MainMenu", {1, 1, 1, 1, 1}}, {"RivalReds", {0, 0, 0, 1, 0}}, {"Sandbox", {0}}}) {
    ScoringFixture level;
    // 250 lies between the silver threshold of 200 and the gold one of 300, hence the silver
    // trophy expected below.
    level.engine.prefs.setInt("BestScoreUK8Ball", 250);  // the menu paints its medal too
    level.engine.load(c.scene);
    HighScores& records = level.get<HighScores>();
    // Elements for every mode, so that an untouched one shows.
    std::vector<std::unique_ptr<TextLabel>> labels;
    // These vectors own the elements while the records hold bare pointers to them, so they must
    // live through the frame. Holding each element by unique_ptr keeps its address fixed when the
    // vector grows.
    std::vector<std::unique_ptr<UiImage>> icons;
    for (ModeRecords& m : records.modeRecords) {
      for (auto text : labelFields()) {
        labels.push_back(std::make_unique<TextLabel>());
        labels.back()->text = "untouched";
        m.*text = labels.back().get();
      }
      icons.push_back(std::make_unique<UiImage>());
      icons.back()->colour = kSceneColour;
      m.medalIcon = icons.back().get();
    }
    // The painting happens here, so every element has to be wired and marked before this call.
    level.engine.frame();
    for (int k = 0; k < 5; ++k) {
      const ModeRecords& m = records.modeRecords[static_cast<std::size_t>(k)];
      // Three outcomes: a mode the scene does not fill keeps "untouched", the first mode shows its
      // seeded 250, and any other filled mode has no score and shows the dash.
      const std::string expected = !c.filled[k] ? "untouched" : k == 0 ? "250" : "-";
      EXPECT_EQ(m.bestScoreText->text, expected) << c.scene << " " << kModes[k];
      EXPECT_EQ(m.finishShotsText->text, c.filled[k] ? "-" : "untouched") << c.scene << " " << kModes[k];
      const bool medal = c.filled[k] && k == 0;
      EXPECT_EQ(m.medalIcon->colour, medal ? records.silverTrophy : kSceneColour)
          << c.scene << " " << kModes[k];
    }
  }
}

// The start has already painted dashes for this fresh store. The explicit update then writes the
// plain values over them: 0 where there is no score or combo, 999 where the mark stands. Dashes
// therefore belong to the first painting, not to the refresh.
TEST(RecordsScreen, AfterARefreshShowsEveryRecordAsANumber) {
  ScoringFixture level;
  level.start("Ice");
  HighScores& records = level.get<HighScores>();
  records.UpdateHighScoresIce();
  const ModeRecords& m = *records.records(gameMode(5));
  EXPECT_EQ(m.bestScoreText->text, "0");
  EXPECT_EQ(m.bestTimeText->text, "999");
  EXPECT_EQ(m.finishFoulsText->text, "999");
  EXPECT_EQ(m.bestComboText->text, "0");
  EXPECT_EQ(m.finishShotsText->text, "999");
}

// Each record's medal, through the refresh: gold, silver, bronze tested in
// that order, the first that holds colours the record's element.
struct MedalCase {
  // Goes to gameMode, so 1 to 5 in the order of kModes.
  int buildIndex;
  const char* prefix;  // the record's key without the mode
  // Holds all five kinds of record; everything but a time is cast to int before it is stored.
  float value;
  Medal medal;
};

// Instantiated suites get names with a prefix, such as Score/Medals, so the plain TEST(Medals,
// ...) cases further down form a suite of their own and do not use this fixture.
class Medals : public ::testing::TestWithParam<MedalCase> {};

TEST_P(Medals, ColourTheRecordsElement) {
  const MedalCase c = GetParam();
  ScoringFixture level;
  level.start(std::string(gameMode(c.buildIndex).sceneName));
  HighScores& records = level.get<HighScores>();
  ModeRecords& m = *records.records(gameMode(c.buildIndex));
  const std::string prefix = c.prefix;
  // The parameter is written after the level has started, so the start cannot have painted a medal
  // for it; only the direct refresh below sees the value.
  const std::string key = prefix + std::string(gameMode(c.buildIndex).recordSuffix);
  if (prefix == "BestTime") {
    level.engine.prefs.setFloat(key, c.value);
  } else {
    level.engine.prefs.setInt(key, static_cast<int>(c.value));
  }
  // The elements that carry this record's medal. A score colours both its text and the medal icon,
  // a time only its text, and the other three a trophy icon. Both loops below run over this list,
  // so a new kind of record needs its own line here to be checked.
  std::vector<Rgba*> coloured;
  if (prefix == "BestScore") coloured = {&m.bestScoreText->colour, &m.medalIcon->colour};
  if (prefix == "BestTime") coloured = {&m.bestTimeText->colour};
  if (prefix == "FinishFouls") coloured = {&m.trophyFinishFouls->colour};
  if (prefix == "BestCombo") coloured = {&m.trophyBestCombo->colour};
  if (prefix == "FinishShots") coloured = {&m.trophyFinishShots->colour};
  for (Rgba* colour : coloured) *colour = kSceneColour;
  records.refresh(m);
  for (const Rgba* colour : coloured) EXPECT_EQ(*colour, colourOf(records, c.medal));
}

// Lower bounds are inclusive: 300 is gold, 200 silver and 100 bronze, while 299 falls to silver
// and 99 earns nothing.
INSTANTIATE_TEST_SUITE_P(Score, Medals,
                         ::testing::Values(MedalCase{1, "BestScore", 300, Medal::Gold},
                                           MedalCase{1, "BestScore", 299, Medal::Silver},
                                           MedalCase{1, "BestScore", 200, Medal::Silver},
                                           MedalCase{1, "BestScore", 100, Medal::Bronze},
                                           MedalCase{1, "BestScore", 99, Medal::None},
                                           MedalCase{1, "BestScore", 0, Medal::None},
                                           MedalCase{1, "BestScore", -400, Medal::None}));
// Upper bounds are exclusive: 59.99 is gold but 60 is silver, 75 is already bronze and 100 earns
// nothing. A time of 0 or less earns nothing either, although it lies below every bound.
INSTANTIATE_TEST_SUITE_P(Time, Medals,
                         ::testing::Values(MedalCase{2, "BestTime", 59.99f, Medal::Gold},
                                           MedalCase{2, "BestTime", 60, Medal::Silver},
                                           MedalCase{2, "BestTime", 74.99f, Medal::Silver},
                                           MedalCase{2, "BestTime", 75, Medal::Bronze},
                                           MedalCase{2, "BestTime", 100, Medal::None},
                                           MedalCase{2, "BestTime", 999, Medal::None},
                                           MedalCase{2, "BestTime", 0, Medal::None},
                                           MedalCase{2, "BestTime", -3, Medal::None}));
// Gold needs exactly 0 fouls, silver allows up to 2 and bronze 3. A negative count is no medal, so
// the gold test cannot be a plain "0 or fewer".
INSTANTIATE_TEST_SUITE_P(Fouls, Medals,
                         ::testing::Values(MedalCase{4, "FinishFouls", 0, Medal::Gold},
                                           MedalCase{4, "FinishFouls", 1, Medal::Silver},
                                           MedalCase{4, "FinishFouls", 2, Medal::Silver},
                                           MedalCase{4, "FinishFouls", 3, Medal::Bronze},
                                           MedalCase{4, "FinishFouls", 4, Medal::None},
                                           MedalCase{4, "FinishFouls", 999, Medal::None},
                                           MedalCase{4, "FinishFouls", -1, Medal::None}));
// The thresholds depend on the mode. A combo of 8 is gold in four modes but only silver in mode 3,
// which asks for 9. In mode 5 silver is reached at 6 and bronze at 4.
INSTANTIATE_TEST_SUITE_P(
    Combo, Medals,
    ::testing::Values(MedalCase{1, "BestCombo", 8, Medal::Gold}, MedalCase{2, "BestCombo", 8, Medal::Gold},
                      MedalCase{4, "BestCombo", 8, Medal::Gold}, MedalCase{5, "BestCombo", 8, Medal::Gold},
                      MedalCase{3, "BestCombo", 8, Medal::Silver}, MedalCase{3, "BestCombo", 9, Medal::Gold},
                      MedalCase{5, "BestCombo", 6, Medal::Silver},
                      MedalCase{5, "BestCombo", 5, Medal::Bronze},
                      MedalCase{5, "BestCombo", 4, Medal::Bronze},
                      MedalCase{5, "BestCombo", 3, Medal::None}));
// Upper bounds are inclusive here, unlike those of the times: 15 is gold, 20 silver, 25 bronze and
// 26 nothing. There is no lower limit, so -2 counts as gold.
INSTANTIATE_TEST_SUITE_P(Shots, Medals,
                         ::testing::Values(MedalCase{3, "FinishShots", 15, Medal::Gold},
                                           MedalCase{3, "FinishShots", 16, Medal::Silver},
                                           MedalCase{3, "FinishShots", 20, Medal::Silver},
                                           MedalCase{3, "FinishShots", 25, Medal::Bronze},
                                           MedalCase{3, "FinishShots", 26, Medal::None},
                                           MedalCase{3, "FinishShots", 999, Medal::None},
                                           MedalCase{3, "FinishShots", -2, Medal::Gold}));

// A refresh writes a colour only when a tier holds. 22 shots are bronze, 40 earn nothing and so
// leave the bronze in place, and 12 overwrite it with gold.
TEST(Medals, ARefreshWithoutAMedalKeepsTheEarlierOneAndABetterOneReplacesIt) {
  ScoringFixture level;
  level.start("UK8Ball");
  HighScores& records = level.get<HighScores>();
  const ModeRecords& m = *records.records(gameMode(1));
  testing::MemoryPrefs& prefs = level.engine.prefs;
  prefs.setInt("FinishShotsUK8Ball", 22);
  records.UpdateHighScoresUK8Ball();
  EXPECT_EQ(m.trophyFinishShots->colour, records.bronzeTrophy);
  // Only a store edit can make a record worse; its earlier medal stays shown.
  prefs.setInt("FinishShotsUK8Ball", 40);
  records.UpdateHighScoresUK8Ball();
  EXPECT_EQ(m.trophyFinishShots->colour, records.bronzeTrophy);
  prefs.setInt("FinishShotsUK8Ball", 12);
  records.UpdateHighScoresUK8Ball();
  EXPECT_EQ(m.trophyFinishShots->colour, records.goldTrophy);
  EXPECT_EQ(m.finishShotsText->text, "12");
}

TEST(Medals, ALevelTouchesOnlyItsOwnModesElements) {
  ScoringFixture level;
  // Every mode gets a gold score, so a level that painted another mode's icon would turn the
  // foreign one gold and be caught.
  for (const std::string mode : kModes) level.engine.prefs.setInt("BestScore" + mode, 300);
  level.engine.load("US8Ball");
  HighScores& records = level.get<HighScores>();
  UiImage foreign;
  foreign.colour = kSceneColour;
  // Swapped in after the load and before the frame, so the first painting already meets the
  // foreign icon.
  records.records(gameMode(1))->medalIcon = &foreign;
  level.engine.frame();
  EXPECT_EQ(foreign.colour, kSceneColour);
  EXPECT_EQ(records.records(gameMode(2))->medalIcon->colour, records.goldTrophy);
}

// The unlock check at scene start: each tier needs its score and its time in
// all three pool modes.
struct UnlockCase {
  const char* what;
  // This array and the next hold the pool modes in the order of kModes: UK8Ball, US8Ball, 9Ball.
  int scores[3];
  float times[3];
  int flags[3];     // bronze, silver, gold before
  int expected[3];  // and after
};

class Unlocks : public ::testing::TestWithParam<UnlockCase> {};

// Records and flags are all stored before the start, because that is when the check reads them.
// The level started is not a pool mode, which shows that the check does not depend on the mode
// being played.
TEST_P(Unlocks, SetTheFlagsOfTheTiersEarned) {
  const UnlockCase c = GetParam();
  ScoringFixture level;
  testing::MemoryPrefs& prefs = level.engine.prefs;
  for (int k = 0; k < 3; ++k) {
    prefs.setInt(std::string("BestScore") + kModes[k], c.scores[k]);
    prefs.setFloat(std::string("BestTime") + kModes[k], c.times[k]);
  }
  // The other modes play no part.
  for (int k = 3; k < 5; ++k) {
    // A score of 0 and a time of 999 would block every tier if these two modes were counted.
    prefs.setInt(std::string("BestScore") + kModes[k], 0);
    prefs.setFloat(std::string("BestTime") + kModes[k], 999);
  }
  const char* const flags[] = {"PlayerUnlockBronze", "PlayerUnlockSilver", "PlayerUnlockGold"};
  for (int k = 0; k < 3; ++k) prefs.setInt(flags[k], c.flags[k]);
  level.start("RivalReds");
  for (int k = 0; k < 3; ++k) EXPECT_EQ(prefs.getInt(flags[k]), c.expected[k]) << c.what << " " << flags[k];
  // The flags are set in the store without a save.
  EXPECT_EQ(prefs.saves, 0) << c.what;
}

// Bronze needs 100 points and under 100 seconds, silver 200 and under 75, gold 300 and under 60,
// in each of the three modes. In "bronze alone" the 199 points miss silver by one and the time of
// 75 is not under 75. One score of 299 costs gold but leaves silver. Tiers are judged separately,
// and only a flag of 0 is changed: 2 and -1 stay.
INSTANTIATE_TEST_SUITE_P(
    Tiers, Unlocks,
    ::testing::Values(
        UnlockCase{
            "gold records earn every tier at once", {300, 300, 300}, {59, 59, 59}, {0, 0, 0}, {1, 1, 1}},
        UnlockCase{
            "9 Ball's time of 100 blocks all three", {300, 300, 300}, {59, 59, 100}, {0, 0, 0}, {0, 0, 0}},
        UnlockCase{"bronze alone", {100, 150, 199}, {99.9f, 80, 75}, {0, 0, 0}, {1, 0, 0}},
        UnlockCase{"silver needs both in every mode", {200, 299, 250}, {74, 74, 60}, {0, 0, 0}, {1, 1, 0}},
        UnlockCase{"a score short in one mode", {300, 300, 299}, {50, 50, 50}, {0, 0, 0}, {1, 1, 0}},
        UnlockCase{"no records", {0, 0, 0}, {999, 999, 999}, {0, 0, 0}, {0, 0, 0}},
        UnlockCase{"a set flag stays set", {0, 0, 0}, {999, 999, 999}, {1, 1, 1}, {1, 1, 1}},
        UnlockCase{
            "a flag that is not 0 is left alone", {300, 300, 300}, {10, 10, 10}, {2, 0, -1}, {2, 1, -1}}));

// 150 points in 90 seconds earns bronze in all three modes. The flag is not seeded, so the screen
// can offer the colour only if the unlock check runs before the settings are painted.
TEST(Unlocks, AColourEarnedAtSceneStartIsOfferedOnThatScenesSettingsScreen) {
  ScoringFixture level;
  for (int k = 0; k < 3; ++k) {
    level.engine.prefs.setInt(std::string("BestScore") + kModes[k], 150);
    level.engine.prefs.setFloat(std::string("BestTime") + kModes[k], 90);
  }
  level.engine.load("MainMenu");
  Settings& settings = level.get<Settings>();
  UiToggle bronze;
  UiImage lock;
  // Wired between load and frame, so that the first frame applies the lock state to these two
  // elements.
  settings.playerBronzeToggle = &bronze;
  settings.playerBronzeLocked = &lock;
  level.engine.frame();
  EXPECT_TRUE(bronze.interactable);
  EXPECT_FALSE(lock.enabled);
}

// 0.125 and 0.375 are exact in binary and so are true ties, which go to the even digit: 0.12 and
// 0.38. 12.005 is no tie, because the nearest float lies slightly above it and rounds up to 12.01.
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

// A mode's chart in the elements content gives it, for the tests below.
struct ChartElements {
  // The records keep bare pointers to these members, so the struct has to outlive the frame that
  // draws into them.
  UiPanel chart;
  UiChart score, time;
  TextLabel noRuns, summary;
  // To be called after the load, which creates the records, and before the frame, which fills the
  // chart.
  void wire(ModeRecords& m) {
    m.runsChart = &chart;
    m.scoreChart = &score;
    m.timeChart = &time;
    m.noRunsText = &noRuns;
    m.runsSummaryText = &summary;
  }
};

// Sets only what the chart tests compare; the other fields keep the defaults of RunRecord.
RunRecord runOf(const char* mode, int score, float time) {
  RunRecord r;
  r.mode = mode;
  r.finalScore = score;
  r.time = time;
  return r;
}

TEST(RunsChart, WithoutRunsSaysSoAndDrawsNothing) {
  ScoringFixture level;
  level.engine.history.append({runOf("Ice", 200, 50)});  // another mode's
  level.engine.load("MainMenu");
  ChartElements e;
  e.wire(*level.get<HighScores>().records(gameMode(1)));
  level.engine.frame();
  EXPECT_FALSE(e.chart.enabled);
  EXPECT_EQ(e.noRuns.text, "Play a level to see your runs here");
  EXPECT_TRUE(e.score.values.empty());
  // -1 means that no point is marked, as 0 would be the first run.
  EXPECT_EQ(e.score.marked, -1);
}

// The first run of the highest score is the best, marked on both plots; each plot's range takes
// in every run and the band past its outer threshold.
TEST(RunsChart, DrawsScoreAndTimeOverTheRunsOnTheMedalBands) {
  struct Case {
    std::vector<std::pair<int, float>> runs;
    int marked;
    float scoreLow, scoreHigh, timeHigh;
  };
  // One run of 150 in 80 s leaves the usual ranges, 0 to 400 and 0 to 125. In the second row runs
  // 1 and 2 tie at 320 and the earlier is marked. In the third, -40 lowers the bottom of the score
  // plot, 512 raises its top and the 200 s run stretches the time plot.
  for (const Case& c :
       {Case{{{150, 80}}, 0, 0, 400, 125}, Case{{{150, 80}, {320, 58}, {320, 61}, {90, 70}}, 1, 0, 400, 125},
        Case{{{-40, 200}, {512, 30}}, 1, -40, 512, 200}}) {
    ScoringFixture level;
    for (const auto& [score, time] : c.runs) level.engine.history.append({runOf("UK8Ball", score, time)});
    level.engine.load("MainMenu");
    HighScores& records = level.get<HighScores>();
    ChartElements e;
    e.wire(*records.records(gameMode(1)));
    level.engine.frame();
    ASSERT_TRUE(e.chart.enabled);
    EXPECT_EQ(e.noRuns.text, "");
    ASSERT_EQ(e.score.values.size(), c.runs.size());
    for (std::size_t k = 0; k < c.runs.size(); ++k) {
      EXPECT_EQ(e.score.values[k], static_cast<float>(c.runs[k].first));
      EXPECT_EQ(e.time.values[k], c.runs[k].second);
    }
    EXPECT_EQ(e.score.marked, c.marked);
    EXPECT_EQ(e.time.marked, c.marked);
    EXPECT_EQ(e.score.low, c.scoreLow);
    EXPECT_EQ(e.score.high, c.scoreHigh);
    EXPECT_EQ(e.time.low, 0);
    EXPECT_EQ(e.time.high, c.timeHigh);
    // Bands run upwards along the axis, so the medal order differs: for scores the last band is
    // the best one and reaches the top of the plot, for times the first is the best and ends at
    // 60.
    ASSERT_EQ(e.score.bands.size(), 3u);
    EXPECT_EQ(e.score.bands[0].from, 100);
    EXPECT_EQ(e.score.bands[2].from, 300);
    EXPECT_EQ(e.score.bands[2].to, c.scoreHigh);
    ASSERT_EQ(e.time.bands.size(), 3u);
    EXPECT_EQ(e.time.bands[0].to, 60);
    EXPECT_EQ(e.time.bands[2].to, 100);
  }
}

// Past the runs a line can show one by one, the mean of the last tenth of them goes over it.
TEST(RunsChart, ManyRunsGetATrend) {
  // One count on either side of the limit: 29 runs get no trend line, 40 do.
  for (const int count : {29, 40}) {
    ScoringFixture level;
    for (int k = 0; k < count; ++k) level.engine.history.append({runOf("Ice", k % 2 ? 300 : 100, 60)});
    level.engine.load("MainMenu");
    ChartElements e;
    e.wire(*level.get<HighScores>().records(gameMode(5)));
    level.engine.frame();
    if (count < 30) {
      EXPECT_TRUE(e.score.trend.empty());
      EXPECT_TRUE(e.time.trend.empty());
      continue;
    }
    ASSERT_EQ(e.score.trend.size(), 40u);
    EXPECT_EQ(e.score.trend[0], 100);  // the mean of what there is so far
    EXPECT_EQ(e.score.trend[1], 200);
    // With 40 runs the window is 40 / 10 = 4, which holds two scores of 100 and two of 300, a mean
    // of 200. Point 2 is left out because only three runs precede its end: (100 + 300 + 100) / 3
    // is about 167.
    for (std::size_t k = 3; k < 40; ++k) EXPECT_EQ(e.score.trend[k], 200) << k;  // four runs a window
    EXPECT_EQ(e.time.trend.back(), 60);
  }
}

// The time in the text belongs to the run with the best score, and is written without trailing
// zeros like the other times.
TEST(RunsChart, SaysTheCountAndTheBestRun) {
  ScoringFixture level;
  level.engine.history.append({runOf("9Ball", 120, 80), runOf("9Ball", 250, 64.25f)});
  level.engine.load("MainMenu");
  ChartElements e;
  e.wire(*level.get<HighScores>().records(gameMode(3)));
  level.engine.frame();
  EXPECT_EQ(e.summary.text, "2 runs, best 250 in 64.25 s");
}

TEST(ResetPlayerPrefs, ErasesEverythingAndSavesAtOnce) {
  ScoringFixture level;
  level.engine.history.append({runOf("UK8Ball", 300, 50)});
  level.engine.prefs.setInt("BestScoreUK8Ball", 300);
  level.start("MainMenu");
  HighScores& records = level.get<HighScores>();
  // Read after the start, so that the comparison below counts only the save made by the reset.
  const int saves = level.engine.prefs.saves;
  records.ResetPlayerPrefs();
  // The reset writes no marks back. The store stays empty until the next scene comes up, which
  // restores the 999s but no best score.
  EXPECT_TRUE(level.engine.prefs.entries().empty());
  EXPECT_TRUE(level.engine.history.all.empty());
  EXPECT_EQ(level.engine.prefs.saves, saves + 1);
  level.start("MainMenu");
  EXPECT_EQ(level.engine.prefs.getInt("FinishShotsUK8Ball"), 999);
  EXPECT_FALSE(level.engine.prefs.hasKey("BestScoreUK8Ball"));
}

}  // namespace
}  // namespace cueless
