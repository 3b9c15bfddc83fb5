/*
 * Judges contacts, pots and falls by comparing the ball's tag with the mode and with what is on,
 * and returns the verdict without changing anything. Coloured and numbered balls have separate
 * helpers, and contact and pot choose between them.
 */
#include "flow/Rules.h"

namespace cueless::rules {

namespace {

// An empty answer means the ball is not coloured, which contact takes as leave to try the numbered
// rules.
ContactCall colouredContact(const Table& table, std::string_view t) {
  if (t == tag::kYellowBall) return {true, std::nullopt};
  // The reds chase the player in Rival Reds and grow in Ice: touching one is never a shot there.
  if (t == tag::kRedBall) return {!table.mode.redsChase && !table.mode.redsGrow, ScoreEvent::redHit};
  if (t == tag::kBlackBall) {
    if (table.onBlack) return {true, std::nullopt};
    return {true, ScoreEvent::offBlackHit};
  }
  return {};
}

// 9 Ball: the ball that is on must be touched first; the 9 only once it is on.
ContactCall numberedContact(const Table& table, std::string_view t) {
  const int n = ballNumber(t);
  if (n == 0) return {};
  // Tested before onBall, so the 9 is judged by onBlack alone.
  if (n == kNineBall) {
    if (table.onBlack) return {true, std::nullopt};
    return {true, ScoreEvent::offBlackHit};
  }
  if (t == table.onBall) return {true, std::nullopt};
  return {true, ScoreEvent::offUSRegularHit};
}

PotCall colouredPot(const Table& table, std::string_view t) {
  if (t == tag::kYellowBall) return {Pot::OnBall, ScoreEvent::yellowPocketed};
  if (t == tag::kRedBall) return {Pot::Foul, ScoreEvent::redPocketed};
  if (t != tag::kBlackBall) return {};
  if (table.onBlack) return {Pot::LastBall, ScoreEvent::onBlackPocketed};
  return {Pot::LastBallEarly, ScoreEvent::offBlackPocketed};
}

// With "US3Ball" on, potting the 3 is good, the 5 is a foul and respotted, and the 9 is early
// until onBlack is set.
PotCall numberedPot(const Table& table, std::string_view t) {
  const int n = ballNumber(t);
  if (n == 0) return {};
  if (n == kNineBall) {
    if (table.onBlack) return {Pot::LastBall, ScoreEvent::on9BallPocketed};
    return {Pot::LastBallEarly, ScoreEvent::off9BallPocketed};
  }
  if (t == table.onBall) return {Pot::OnBall, ScoreEvent::onUSRegularPocketed};
  return {Pot::FoulRespotted, ScoreEvent::offUSRegularPocketed};
}

}  // namespace

int ballNumber(std::string_view t) {
  for (int n = 1; n <= kNineBall; ++n)
    if (t == tag::kNumbered[n - 1]) return n;
  return 0;
}

// The index is not checked, so n must be 1 to 9.
std::string_view numberedTag(int n) { return tag::kNumbered[n - 1]; }

bool isObjectBall(std::string_view t) {
  return t == tag::kYellowBall || t == tag::kRedBall || t == tag::kBlackBall || ballNumber(t) != 0;
}

// "US3Ball" becomes yellow, "US8Ball" black and "US9Ball" red. Any other tag comes back as a view
// of the caller's own string, which must stay alive.
std::string_view us8BallTag(std::string_view t) {
  const int n = ballNumber(t);
  if (n >= 1 && n <= kLastUSYellow) return tag::kYellowBall;
  if (n == kUSBlack) return tag::kBlackBall;
  if (n == kNineBall) return tag::kRedBall;
  return t;
}

ContactCall contact(const Table& table, std::string_view t) {
  const ContactCall coloured = colouredContact(table, t);
  // Both parts are tested because a red in Rival Reds or Ice is a foul without being a shot;
  // testing the shot alone would lose that foul.
  if (coloured.shot || coloured.foul) return coloured;
  if (table.mode.rules != RuleFamily::NineBall) return {};
  return numberedContact(table, t);
}

bool dropsInPocket(const GameMode& mode, std::string_view t) {
  if (mode.hasBlack()) return t == tag::kYellowBall || t == tag::kRedBall || t == tag::kBlackBall;
  if (mode.rules == RuleFamily::NineBall) return ballNumber(t) != 0;
  return false;
}

PotCall pot(const Table& table, std::string_view t) {
  // An empty call still carries yellowPocketed as its event, so callers must look at pot first.
  if (!dropsInPocket(table.mode, t)) return {};
  if (table.mode.rules == RuleFamily::NineBall) return numberedPot(table, t);
  return colouredPot(table, t);
}

// What is on plays no part here: a ball off the table costs the same event at any stage.
std::optional<ScoreEvent> offTable(std::string_view t) {
  if (t == tag::kYellowBall) return ScoreEvent::yellowOffTable;
  if (t == tag::kRedBall) return ScoreEvent::redOffTable;
  if (t == tag::kBlackBall) return ScoreEvent::blackOffTable;
  const int n = ballNumber(t);
  if (n >= 1 && n <= kLastRegularBall) return ScoreEvent::USRegularOffTable;
  if (n == kNineBall) return ScoreEvent::any9BallOffTable;
  return std::nullopt;
}

}  // namespace cueless::rules
