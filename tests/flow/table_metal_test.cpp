/*
 * Checks the colour of the "Metal" surface after a level's first frame, which follows the best
 * time and score kept in the preferences. Records go in before the scene loads; thresholds and key
 * names are changed on HighScores between the load and the frame, so the expected colour can only
 * come from what HighScores holds by then.
 */
#include <gtest/gtest.h>

#include "fixtures/LevelScene.h"

namespace cueless {
namespace {

using testing::LevelFixture;

// Differs from both colours the other tests expect, so a trim left alone can be told from a
// painted one.
const Rgba kUntouched{0.1f, 0.2f, 0.3f, 1.0f};

// The medal thresholds are the records' own (level data may tune them), so
// the trim must ask HighScores rather than know the numbers.
TEST(TableMetal, UsesTheThresholdsOfTheScenesRecords) {
  LevelFixture level;
  level.engine.prefs.setFloat("BestTime9Ball", 40.0f);
  level.engine.prefs.setInt("BestScore9Ball", 150);
  level.load("9Ball");
  HighScores& records = level.get<HighScores>();
  // The best time of 40 misses gold's 30, while the best score of 150 reaches silver's 140, so the
  // trim must be the grey.
  records.timeThresholdGold = 30;
  records.scoreThresholdSilver = 140;
  level.engine.frame();
  EXPECT_EQ(level.engine.services.surfaces.get("Metal").colour(), Rgba::bytes(200, 200, 200));
}

// The key names come from HighScores too.
TEST(TableMetal, ReadsTheRecordsUnderTheKeysHighScoresHolds) {
  LevelFixture level;
  level.engine.prefs.setFloat("BestTimeAlt", 10.0f);
  level.engine.prefs.setInt("BestScoreAlt", 400);
  level.load("RivalReds");
  HighScores& records = level.get<HighScores>();
  // The stored records exist only under the Alt keys, so a reader that built its keys from the
  // scene name would find nothing.
  records.records(gameMode(4))->bestTime = "BestTimeAlt";
  records.records(gameMode(4))->bestScore = "BestScoreAlt";
  level.engine.frame();
  EXPECT_EQ(level.engine.services.surfaces.get("Metal").colour(), Rgba::bytes(255, 150, 0));
}

TEST(TableMetal, ALevelWithoutRecordsLeavesTheTrimAsItIs) {
  LevelFixture level;
  level.engine.services.surfaces.get("Metal").setColour(kUntouched);
  level.engine.add("NoRecords", 1, [&level](Scene& s) {
    testing::buildLevel(s, level.data);
    s.find("HighScores")->setActive(false);
  });
  // With the HighScores object inactive these two references stay unset, and the fixture is told
  // to expect exactly these messages.
  level.expectedWiring = {"wiring: ScoreManager on \"ScoreManager\": highScores is not set",
                          "wiring: LevelManager on \"LevelManager\": highScores is not set"};
  level.load("NoRecords");
  level.engine.frame();
  EXPECT_EQ(level.engine.services.surfaces.get("Metal").colour(), kUntouched);
}

}  // namespace
}  // namespace cueless
