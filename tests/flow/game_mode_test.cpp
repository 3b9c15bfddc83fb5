#include "flow/GameMode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace cueless {
namespace {

// What each record's fields must agree on. The records' own rules show in play:
// cloth and wood in the game controller's and level manager's tests, reds that
// chase or grow in the rules' and the contacts' tests, the retag in the ball's.
TEST(ModeTable, EachLevelCountsTheBallsItsRackHoldsBeforeTheLast) {
  for (const GameMode* m : levelGameModes()) {
    const bool nine = m->rules == RuleFamily::NineBall;
    EXPECT_EQ(m->rack, nine ? RackShape::Diamond : RackShape::Triangle) << m->sceneName;
    // The diamond's balls 1 to 8 before the 9; the triangle's seven yellows before the black.
    EXPECT_EQ(m->ballsBeforeLast, nine ? 8 : 7) << m->sceneName;
    EXPECT_EQ(m->recordSuffix, m->sceneName) << "a level's records end in its scene name";
  }
  const GameMode& menu = gameMode(0);
  EXPECT_EQ(menu.sceneName, "MainMenu");
  EXPECT_EQ(menu.rules, RuleFamily::MenuTable);
  EXPECT_EQ(menu.rack, RackShape::None);
  EXPECT_EQ(menu.recordSuffix, "") << "the menu keeps no records of its own here";
}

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
