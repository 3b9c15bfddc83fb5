/*
 * Pins down the table of game modes: a lookup by build index is compared field by field with the
 * expected rules, rack, colours and special behaviour of each scene. The table as a whole is then
 * checked for duplicates, for the split into pool and extra levels, and for what a lookup gives
 * when no mode has the index. No scene is loaded, since the table is plain data.
 */
#include "flow/GameMode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace cueless {
namespace {

// The mode table against the game's scenes as the player knows them.
struct ModeCase {
  // The index is both the key of the lookup and a field of the record found, so a record stored
  // under the wrong index is caught.
  int buildIndex;
  const char* scene;
  RuleFamily rules;
  RackShape rack;
  int ballsBeforeLast;
  ModeCloth cloth;
  ModeWood wood;
  bool retags, chase, grow;
};

class ModeTable : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ModeTable, HoldsEachModesRules) {
  const ModeCase c = GetParam();
  const GameMode& m = gameMode(c.buildIndex);
  EXPECT_EQ(m.buildIndex, c.buildIndex);
  EXPECT_EQ(m.sceneName, c.scene);
  EXPECT_EQ(m.rules, c.rules);
  EXPECT_EQ(m.rack, c.rack);
  EXPECT_EQ(m.ballsBeforeLast, c.ballsBeforeLast);
  EXPECT_EQ(m.cloth, c.cloth);
  EXPECT_EQ(m.wood, c.wood);
  EXPECT_EQ(m.retagsNumberedBalls, c.retags);
  EXPECT_EQ(m.redsChase, c.chase);
  EXPECT_EQ(m.redsGrow, c.grow);
  // A level's records end in its scene name; the menu keeps none of its own here.
  EXPECT_EQ(m.recordSuffix, m.isLevel() ? m.sceneName : "");
}

using R = RuleFamily;
using K = RackShape;
using C = ModeCloth;
using W = ModeWood;
// The last three values are retags, chase and grow, and each is true for a single mode: US8Ball,
// RivalReds and Ice in that order. The menu has no rack and 0 balls before the last, 9Ball has 8
// and the other levels 7.
INSTANTIATE_TEST_SUITE_P(
    Modes, ModeTable,
    ::testing::Values(
        ModeCase{0, "MainMenu", R::MenuTable, K::None, 0, C::Green, W::Standard, false, false, false},
        ModeCase{1, "UK8Ball", R::EightBall, K::Triangle, 7, C::Green, W::Standard, false, false, false},
        ModeCase{2, "US8Ball", R::EightBall, K::Triangle, 7, C::Teal, W::Red, true, false, false},
        ModeCase{3, "9Ball", R::NineBall, K::Diamond, 8, C::Blue, W::Dark, false, false, false},
        ModeCase{4, "RivalReds", R::EightBall, K::Triangle, 7, C::Red, W::Red, false, true, false},
        ModeCase{5, "Ice", R::EightBall, K::Triangle, 7, C::NeverPainted, W::Unchanged, false, false, true}));

// A set drops repeats, so sizes equal to the table's mean that no index or name occurs twice. Five
// levels are left once the menu is taken out.
TEST(ModeTable, IsOneRecordPerSceneAndNothingForOtherIndices) {
  std::set<int> indices;
  std::set<std::string> names;
  for (const GameMode& m : gameModes()) {
    indices.insert(m.buildIndex);
    names.insert(std::string(m.sceneName));
  }
  EXPECT_EQ(indices.size(), gameModes().size());
  EXPECT_EQ(names.size(), gameModes().size());
  EXPECT_EQ(levelGameModes().size(), 5u);
  // The pool modes lead; Rival Reds and Ice are the extra ones.
  std::vector<std::string_view> pool, extra;
  for (const GameMode* m : levelGameModes(true)) pool.push_back(m->sceneName);
  for (const GameMode* m : levelGameModes(false)) extra.push_back(m->sceneName);
  EXPECT_EQ(pool, (std::vector<std::string_view>{"UK8Ball", "US8Ball", "9Ball"}));
  EXPECT_EQ(extra, (std::vector<std::string_view>{"RivalReds", "Ice"}));
  // An index below, just past or far past the table still gives a usable record, one with no rules
  // and no rack that is not a level.
  for (int other : {-1, 6, 99}) {
    const GameMode& none = gameMode(other);
    EXPECT_EQ(none.rules, RuleFamily::None);
    EXPECT_FALSE(none.isLevel());
    EXPECT_EQ(none.rack, RackShape::None);
  }
}

}  // namespace
}  // namespace cueless
