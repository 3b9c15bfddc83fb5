#pragma once
// Picks a pot for the pushed ball from what a player sees of the table: the
// balls that may be played, every other ball, the pockets. Ghost-ball aiming:
// the player's ball must arrive one ball diameter behind the target on the
// line from the pocket through the target. With no clear pot, a ball on the
// run-in to the ghost may be jumped.
#include <optional>
#include <vector>

#include "app/autopilot/JumpFlight.h"
#include "core/Math.h"

namespace cueless {

// How far behind the ghost (for a jump, behind the take-off) the run-up starts.
inline constexpr float kRunUp = 1.2f;

struct TableView {
  Vec2 player{0};             // the player's ball, on the table plane (x, z)
  std::vector<Vec2> targets;  // the balls that are on
  std::vector<Vec2> others;   // every other ball on the table
  std::vector<Vec2> pockets;  // pocket centres
  float ballRadius = 0.28575f;
  std::optional<JumpFlight> jump;  // the player's jump; none: no jump shots
};

struct Shot {
  int target = -1;  // index into TableView::targets
  int pocket = -1;  // index into TableView::pockets
  Vec2 ghost{0};    // where the player's ball meets the target
  Vec2 aim{0};      // unit direction from the target to the pocket
  float cost = 0;
  bool pathBlocked = false;  // a ball between the player's ball and the ghost
  // A jump shot: the one ball on the run-in, jumped at `jumpSpeed` across.
  std::optional<Vec2> jumpOver;
  float jumpSpeed = 0;
};

// A pair the chooser must leave alone for now (the autopilot was stuck on it).
struct ShotBan {
  int target = -1;
  int pocket = -1;
};

// The cheapest pot whose target-to-pocket line is clear, or none; a ball in the
// way to the ghost costs a detour. With no pot clear all the way, the cheapest
// jumps the one ball on its run-in where it can. A cut sharper than the
// chooser can make is never picked.
// `kept`, the pair being played, wins over a slightly cheaper one so the
// autopilot does not dither between two pots.
std::optional<Shot> chooseShot(const TableView& view, const std::vector<ShotBan>& bans = {},
                               std::optional<ShotBan> kept = std::nullopt);

// Inside the pockets' corners by a ball diameter: somewhere the player's ball can stand.
bool onBed(const TableView& view, Vec2 p);

// The shortest distance from a point to the segment a-b.
float distanceToSegment(Vec2 p, Vec2 a, Vec2 b);

}  // namespace cueless
