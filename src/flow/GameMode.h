#pragma once
// The game's modes, one record each: everything that sets one mode's rules
// apart from another's. The running mode is the record of the loaded scene's
// build index (GameController::mode); game code asks the record, never the
// index. Content's level records point at these (docs/ARCHITECTURE.md).
#include <string_view>
#include <vector>

namespace cueless {

// Which potting rules the pockets apply.
enum class RuleFamily {
  None,       // a scene that is no mode (demo, sandbox): no rules at all
  MenuTable,  // the menu's small table: yellows, then the black, no score
  EightBall,  // yellows always on, reds foul, the black last
  NineBall,   // the next ball in number order, the 9 last
};

enum class RackShape {
  None,      // nothing is racked
  Triangle,  // 15 balls, the black (template 7) in the centre
  Diamond,   // 9 balls, the 1 at the apex, the 9 in the centre
};

// The cloth painted when the cloth setting is 0 ("the mode's own"). None: the
// scene has no colour of its own (setting 0 paints nothing); NeverPainted: no
// setting ever recolours it.
enum class ModeCloth { None, Green, Teal, Blue, Red, NeverPainted };

// The colour the table's wood takes at level start.
enum class ModeWood { Standard, Red, Dark, Unchanged };

// The colour of the balls-left icon while the yellows are on.
enum class YellowIcon { None, UKYellow, USYellow };

struct GameMode {
  int buildIndex = -1;
  std::string_view sceneName;  // loads the mode's scene
  std::string_view title;      // as the player reads it
  RuleFamily rules = RuleFamily::None;
  RackShape rack = RackShape::None;
  // Balls to pot before the last one is on (ScoreManager's ballsLeft at the
  // start); 0 leaves the count alone.
  int ballsBeforeLast = 0;
  ModeCloth cloth = ModeCloth::None;
  ModeWood wood = ModeWood::Unchanged;
  YellowIcon yellowIcon = YellowIcon::None;
  // The level data tags numbered balls that take the yellow, red and black
  // tags when each ball is created.
  bool retagsNumberedBalls = false;
  // The reds chase the player's ball after the break; touching one is never a shot.
  bool redsChase = false;
  // The reds are snowballs that grow as they roll; they sound dull and low.
  bool redsGrow = false;
  // One of the three pool modes: its best score and time count towards the
  // ball-colour unlocks, and the menu lists it on the play screen (the others
  // are the extra modes).
  bool poolMode = false;
  // Ends every record key of the mode ("BestScore" + suffix); empty: no records.
  std::string_view recordSuffix;

  bool isLevel() const { return rules == RuleFamily::EightBall || rules == RuleFamily::NineBall; }
  bool hasBlack() const { return rules == RuleFamily::EightBall || rules == RuleFamily::MenuTable; }
};

// Every mode in build-index order; the menu first.
const std::vector<GameMode>& gameModes();
// The five levels, in build-index order.
std::vector<const GameMode*> levelGameModes();
// The levels of one kind: the pool modes, or the extra ones.
std::vector<const GameMode*> levelGameModes(bool poolModes);
// The record of a build index; a record with no rules for any index that is no mode.
const GameMode& gameMode(int buildIndex);

}  // namespace cueless
