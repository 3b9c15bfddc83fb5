// The rules of play as tables of cases, with no scene.
#include "flow/Rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace cueless {
namespace {

using rules::Pot;
using E = ScoreEvent;

// Modes are functions, so a case table can hold a plain pointer and look the record up when the
// case runs.
const GameMode& uk() { return gameMode(1); }
const GameMode& nine() { return gameMode(3); }
const GameMode& rival() { return gameMode(4); }
const GameMode& ice() { return gameMode(5); }
const GameMode& menu() { return gameMode(0); }
const GameMode& noMode() { return gameMode(7); }

// A shot and a foul are separate answers: a chasing red is a foul without being a shot. onBall is
// the tag of the numbered ball that is on, empty where there is none, and onBlack says that the
// last ball is on, be it the black or the 9.
struct ContactCase {
  const char* what;
  const GameMode& (*mode)();
  const char* tag;
  const char* onBall;
  bool onBlack;
  bool shot;
  std::optional<E> foul;
};

// The two 9 Ball rows for the 9 show which field decides. Both have US8Ball as the ball that is
// on; with onBlack false the contact is offBlackHit, with onBlack true it is no foul, so the flag
// outweighs the tag. With an empty onBall every numbered ball below the 9 counts as not on, hence
// the foul for US1Ball.
TEST(Rules, JudgeAContactOfThePlayersBall) {
  const ContactCase cases[] = {
      {"a yellow is a shot", uk, "YellowBall", "", false, true, std::nullopt},
      {"a red is a shot and a foul", uk, "RedBall", "", false, true, E::redHit},
      {"a chasing red is a foul but no shot", rival, "RedBall", "", false, false, E::redHit},
      {"a snowball is a foul but no shot", ice, "RedBall", "", false, false, E::redHit},
      {"the black before it is on", uk, "BlackBall", "", false, true, E::offBlackHit},
      {"the black once on", uk, "BlackBall", "", true, true, std::nullopt},
      {"the ball that is on", nine, "US3Ball", "US3Ball", false, true, std::nullopt},
      {"a numbered ball that is not on", nine, "US4Ball", "US3Ball", false, true, E::offUSRegularHit},
      {"a numbered ball with no score kept", nine, "US1Ball", "", false, true, E::offUSRegularHit},
      {"the 9 before it is on", nine, "US9Ball", "US8Ball", false, true, E::offBlackHit},
      {"the 9 once on", nine, "US9Ball", "US8Ball", true, true, std::nullopt},
      {"a numbered tag outside 9 Ball", uk, "US3Ball", "", false, false, std::nullopt},
      {"a table part", uk, "Table", "", false, false, std::nullopt},
      {"another tag in 9 Ball", nine, "Wood", "US1Ball", false, false, std::nullopt},
  };
  for (const ContactCase& c : cases) {
    const rules::ContactCall call = rules::contact({c.mode(), c.onBall, c.onBlack}, c.tag);
    EXPECT_EQ(call.shot, c.shot) << c.what;
    EXPECT_EQ(call.foul, c.foul) << c.what;
  }
}

// The verdict and the event are checked apart because one verdict can go with different events:
// LastBallEarly comes with offBlackPocketed for the black and with off9BallPocketed for the 9.
struct PotCase {
  const char* what;
  const GameMode& (*mode)();
  const char* tag;
  const char* onBall;
  bool onBlack;
  Pot pot;
  E event;
};

// A wrong numbered ball is FoulRespotted, while a red is a plain Foul. On contact the early black
// and the early 9 share one event, but here each has its own, so the two tables can't be merged by
// event.
TEST(Rules, JudgeABallDroppingThroughAPocket) {
  const PotCase cases[] = {
      {"a yellow", uk, "YellowBall", "", false, Pot::OnBall, E::yellowPocketed},
      {"a red", uk, "RedBall", "", false, Pot::Foul, E::redPocketed},
      {"a chasing red", rival, "RedBall", "", false, Pot::Foul, E::redPocketed},
      {"the black before it is on", uk, "BlackBall", "", false, Pot::LastBallEarly, E::offBlackPocketed},
      {"the black once on", ice, "BlackBall", "", true, Pot::LastBall, E::onBlackPocketed},
      {"the ball that is on", nine, "US2Ball", "US2Ball", false, Pot::OnBall, E::onUSRegularPocketed},
      {"another numbered ball", nine, "US5Ball", "US2Ball", false, Pot::FoulRespotted,
       E::offUSRegularPocketed},
      {"a numbered ball with no score kept", nine, "US1Ball", "", false, Pot::FoulRespotted,
       E::offUSRegularPocketed},
      {"the 9 before it is on", nine, "US9Ball", "US8Ball", false, Pot::LastBallEarly, E::off9BallPocketed},
      {"the 9 once on", nine, "US9Ball", "US8Ball", true, Pot::LastBall, E::on9BallPocketed},
      {"the menu's yellow", menu, "YellowBall", "", false, Pot::OnBall, E::yellowPocketed},
      {"the menu's black once on", menu, "BlackBall", "", true, Pot::LastBall, E::onBlackPocketed},
  };
  for (const PotCase& c : cases) {
    const rules::PotCall call = rules::pot({c.mode(), c.onBall, c.onBlack}, c.tag);
    EXPECT_EQ(call.pot, c.pot) << c.what;
    EXPECT_EQ(call.event, c.event) << c.what;
  }
}

// Both entry points are asked about the same tags, since dropsInPocket and pot must agree on which
// balls a mode pots.
TEST(Rules, LeaveBallsTheModeDoesNotPotAlone) {
  const struct {
    const char* what;
    const GameMode& (*mode)();
    const char* tag;
  } cases[] = {
      {"the player's ball", uk, "Player"},
      {"a yellow in 9 Ball", nine, "YellowBall"},
      {"a numbered ball in UK 8 Ball", uk, "US1Ball"},
      {"a yellow in a scene that is no mode", noMode, "YellowBall"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(rules::dropsInPocket(c.mode(), c.tag)) << c.what;
    // onBlack is true here, so the None can't come from the last ball not being on yet; it has to
    // come from the mode and the tag.
    EXPECT_EQ(rules::pot({c.mode(), "", true}, c.tag).pot, Pot::None) << c.what;
  }
}

// offTable takes the tag alone, with no mode. US8Ball is therefore charged as a regular numbered
// ball, and only US9Ball has the event for the 9. US10Ball gives nothing, which fixes the upper
// end of the numbered tags.
TEST(Rules, ChargeEachKindOfBallThatFallsOffTheTable) {
  const struct {
    const char* tag;
    std::optional<E> foul;
  } cases[] = {
      {"YellowBall", E::yellowOffTable}, {"RedBall", E::redOffTable},       {"BlackBall", E::blackOffTable},
      {"US1Ball", E::USRegularOffTable}, {"US8Ball", E::USRegularOffTable}, {"US9Ball", E::any9BallOffTable},
      {"Player", std::nullopt},          {"US10Ball", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(rules::offTable(c.tag), c.foul) << c.tag;
}

TEST(Rules, NumberTheNumberedBallsAndRetagThemForUS8Ball) {
  // numberedTag and ballNumber must undo each other from 1 to kNineBall: 3 gives "US3Ball", and
  // "US3Ball" gives 3.
  for (int n = 1; n <= rules::kNineBall; ++n) {
    const std::string tag = "US" + std::to_string(n) + "Ball";
    EXPECT_EQ(rules::numberedTag(n), tag);
    EXPECT_EQ(rules::ballNumber(tag), n);
    EXPECT_TRUE(rules::isObjectBall(tag));
  }
  // 0 is the answer for no numbered ball, so a tag that spells out a zero must read the same as
  // one with no number.
  EXPECT_EQ(rules::ballNumber("US0Ball"), 0);
  EXPECT_EQ(rules::ballNumber("YellowBall"), 0);
  EXPECT_FALSE(rules::isObjectBall("Player"));

  const struct {
    const char* tag;
    // The 1 and the 7 are the two ends of the yellows, the 8 becomes the black and the 9 a red.
    // RedBall and Player come back unchanged, so a tag that isn't numbered can be passed through.
    const char* becomes;
  } retags[] = {{"US1Ball", "YellowBall"}, {"US7Ball", "YellowBall"}, {"US8Ball", "BlackBall"},
                {"US9Ball", "RedBall"},    {"RedBall", "RedBall"},    {"Player", "Player"}};
  for (const auto& r : retags) EXPECT_EQ(rules::us8BallTag(r.tag), r.becomes) << r.tag;
}

}  // namespace
}  // namespace cueless
