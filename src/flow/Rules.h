#pragma once
// The rules of play in one place: what a contact of the player's ball, a pot or
// a fall off the table is worth under the running mode. Pure functions of the
// mode record, the ball's tag and what is on; the components that notice the
// moment (PlayerController, Pocket, Ball) ask here and ScoreManager charges the
// answer (docs/ARCHITECTURE.md, Rules and score).
#include <optional>
#include <string_view>

#include "flow/GameMode.h"

namespace cueless {

// Every event the rules score, in the order of ScoreManager's value fields.
enum class ScoreEvent {
  yellowHit,
  redHit,
  offBlackHit,
  onBlackHit,
  playerPocketed,
  playerOffTable,
  yellowPocketed,
  redPocketed,
  offBlackPocketed,
  onBlackPocketed,
  yellowOffTable,
  redOffTable,
  blackOffTable,
  onUSRegularHit,
  offUSRegularHit,
  on9BallHit,
  off9BallHit,
  onUSRegularPocketed,
  offUSRegularPocketed,
  on9BallPocketed,
  off9BallPocketed,
  USRegularOffTable,
  any9BallOffTable,
};

namespace rules {

// The tags the level data gives the table's parts and balls (GameController's tag fields).
namespace tag {
inline constexpr std::string_view kTable = "Table";
inline constexpr std::string_view kFloor = "Floor";
inline constexpr std::string_view kPocket = "Pocket";
inline constexpr std::string_view kWood = "Wood";
inline constexpr std::string_view kMetal = "Metal";
inline constexpr std::string_view kYellowBall = "YellowBall";
inline constexpr std::string_view kRedBall = "RedBall";
inline constexpr std::string_view kBlackBall = "BlackBall";
// "US1Ball" … "US9Ball".
inline constexpr std::string_view kNumbered[] = {"US1Ball", "US2Ball", "US3Ball", "US4Ball", "US5Ball",
                                                 "US6Ball", "US7Ball", "US8Ball", "US9Ball"};
}  // namespace tag

// 9 Ball: balls 1 to 8 come before the 9, each in number order.
constexpr int kLastRegularBall = 8;
constexpr int kNineBall = 9;
// US 8 Ball's numbered balls up to this one are its yellows; the 8 is its black, the 9 its red.
constexpr int kLastUSYellow = 7;
constexpr int kUSBlack = 8;

// 1 to 9 for a numbered ball's tag, 0 for any other.
int ballNumber(std::string_view tag);
// The tag of numbered ball n (1 to 9).
std::string_view numberedTag(int n);
// Yellow, red, black or numbered: the balls whose first touch breaks the rack.
bool isObjectBall(std::string_view tag);
// The tag US 8 Ball gives a numbered ball of the level data as it is created;
// any other tag stays as it is.
std::string_view us8BallTag(std::string_view tag);

// What the rules know of the table when they judge.
struct Table {
  const GameMode& mode;
  // 9 Ball: the numbered ball that is on (empty when no score is kept); a view
  // of the caller's string, which must outlive the judging.
  std::string_view onBall;
  bool onBlack = false;  // the last ball of the level is on
};

// The player's ball touched a ball: whether it counts as a shot and the foul it
// costs, if any. Coloured balls are judged in every mode, numbered ones in 9 Ball.
struct ContactCall {
  bool shot = false;
  std::optional<ScoreEvent> foul;
};
ContactCall contact(const Table& table, std::string_view tag);

// A ball dropped through a pocket.
enum class Pot {
  None,           // not a ball the mode pots
  OnBall,         // a good pot: scores, counts down and leaves the table
  LastBall,       // the last ball once on: scores and ends the run
  Foul,           // a foul, and the ball leaves the table for good
  FoulRespotted,  // a foul, and the ball goes back to its own spot
  LastBallEarly,  // the last ball before it is on: a foul, back to the black's spot
};
struct PotCall {
  Pot pot = Pot::None;
  ScoreEvent event = ScoreEvent::yellowPocketed;  // what the pot scores or costs
};
// Whether a ball of this tag drops into a pocket under the mode's rules.
bool dropsInPocket(const GameMode& mode, std::string_view tag);
PotCall pot(const Table& table, std::string_view tag);

// The foul of a ball of this tag falling off the table, in every mode; none for
// a tag that is no object ball.
std::optional<ScoreEvent> offTable(std::string_view tag);

}  // namespace rules
}  // namespace cueless
