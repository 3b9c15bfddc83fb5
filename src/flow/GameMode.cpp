/*
 * Builds the table of game modes and answers lookups in it. The menu and the levels are assembled
 * once, on first use, and kept for the life of the program. Lookups hand out pointers and
 * references into that one table, so callers share the records and need not free them.
 */
#include "flow/GameMode.h"

namespace cueless {

namespace {

GameMode menu() {
  GameMode m;
  m.buildIndex = 0;
  m.sceneName = "MainMenu";
  m.title = "Main Menu";
  m.rules = RuleFamily::MenuTable;
  m.cloth = ModeCloth::Green;  // shares UK 8 Ball's green
  m.wood = ModeWood::Standard;
  return m;
}

// Fills what the levels have in common and derives the rest from the rules: nine-ball gets a
// diamond rack and 8 balls before the last, other rules a triangle and 7. The scene name doubles
// as the record suffix, so renaming a scene also changes the suffix.
GameMode level(int buildIndex, std::string_view scene, std::string_view title, RuleFamily rules) {
  GameMode m;
  m.buildIndex = buildIndex;
  m.sceneName = scene;
  m.title = title;
  m.rules = rules;
  m.recordSuffix = scene;
  const bool nine = rules == RuleFamily::NineBall;
  m.rack = nine ? RackShape::Diamond : RackShape::Triangle;
  m.ballsBeforeLast = nine ? 8 : 7;  // balls 1 to 8, or the seven yellows
  return m;
}

// Each mode sets only what differs from the defaults, so a flag absent from a block keeps its
// default.
std::vector<GameMode> makeModes() {
  GameMode uk = level(1, "UK8Ball", "UK 8 Ball", RuleFamily::EightBall);
  uk.cloth = ModeCloth::Green;
  uk.wood = ModeWood::Standard;
  uk.yellowIcon = YellowIcon::UKYellow;
  uk.poolMode = true;

  GameMode us = level(2, "US8Ball", "US 8 Ball", RuleFamily::EightBall);
  us.cloth = ModeCloth::Teal;
  us.wood = ModeWood::Red;
  us.yellowIcon = YellowIcon::USYellow;
  us.retagsNumberedBalls = true;
  us.poolMode = true;

  GameMode nine = level(3, "9Ball", "9 Ball", RuleFamily::NineBall);
  nine.cloth = ModeCloth::Blue;
  nine.wood = ModeWood::Dark;
  nine.poolMode = true;

  GameMode rival = level(4, "RivalReds", "Rival Reds", RuleFamily::EightBall);
  rival.cloth = ModeCloth::Red;
  rival.wood = ModeWood::Red;
  rival.yellowIcon = YellowIcon::UKYellow;
  rival.redsChase = true;

  GameMode ice = level(5, "Ice", "Ice", RuleFamily::EightBall);
  ice.cloth = ModeCloth::NeverPainted;  // the pale ice bed keeps its own colour
  ice.wood = ModeWood::Unchanged;
  ice.yellowIcon = YellowIcon::UKYellow;
  ice.redsGrow = true;

  return {menu(), uk, us, nine, rival, ice};
}

}  // namespace

const std::vector<GameMode>& gameModes() {
  // A function-local static is built once, on the first call, and its records stay in place
  // afterwards.
  static const std::vector<GameMode> kModes = makeModes();
  return kModes;
}

std::vector<const GameMode*> levelGameModes() {
  std::vector<const GameMode*> levels;
  for (const GameMode& m : gameModes())
    if (m.isLevel()) levels.push_back(&m);
  return levels;
}

// Narrows the list above, so the levels keep their table order and the menu's exclusion still
// rests on isLevel.
std::vector<const GameMode*> levelGameModes(bool poolModes) {
  std::vector<const GameMode*> levels;
  for (const GameMode* m : levelGameModes())
    if (m->poolMode == poolModes) levels.push_back(m);
  return levels;
}

const GameMode& gameMode(int buildIndex) {
  // An unknown index, such as the -1 GameController starts with, gets this empty record, which is
  // static so that the returned reference stays valid.
  static const GameMode kNoMode{};
  for (const GameMode& m : gameModes())
    if (m.buildIndex == buildIndex) return m;
  return kNoMode;
}

}  // namespace cueless
