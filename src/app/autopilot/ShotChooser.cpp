#include "app/autopilot/ShotChooser.h"

#include <algorithm>
#include <cmath>

namespace cueless {

namespace {

constexpr float kMostCutCosine = 0.25f;   // cuts past about 75 degrees miss too often
constexpr float kCutWeight = 6.0f;        // a cut costs as much as this much more travel, per unit of 1 - cos
constexpr float kBlockedPathCost = 8.0f;  // a ball in the way to the ghost: a detour, not a wall
constexpr float kKeptBonus = 2.0f;
constexpr float kFastestJump = 3.0f;       // units/s across; faster comes down too far on
constexpr float kJumpSpeedMargin = 1.15f;  // over the slowest speed that clears
constexpr float kPathClearance = 0.9f;     // diameters: a ball nearer the player's path is touched

bool banned(const std::vector<ShotBan>& bans, int target, int pocket) {
  return std::any_of(bans.begin(), bans.end(),
                     [&](const ShotBan& b) { return b.target == target && b.pocket == pocket; });
}

// Calls `visit` with every ball but the target `skipTarget` within `clearance` of the segment.
template <class Visit>
void forEachBallNear(const TableView& view, Vec2 a, Vec2 b, float clearance, int skipTarget, Visit&& visit) {
  for (int i = 0; i < static_cast<int>(view.targets.size()); ++i)
    if (i != skipTarget && distanceToSegment(view.targets[i], a, b) < clearance) visit(view.targets[i]);
  for (Vec2 o : view.others)
    if (distanceToSegment(o, a, b) < clearance) visit(o);
}

// How many balls `forEachBallNear` finds, and the first of them.
struct NearBalls {
  int count = 0;
  Vec2 first{0};
};

NearBalls ballsNear(const TableView& view, Vec2 a, Vec2 b, float clearance, int skipTarget) {
  NearBalls near;
  forEachBallNear(view, a, b, clearance, skipTarget, [&](Vec2 ball) {
    if (near.count++ == 0) near.first = ball;
  });
  return near;
}

bool clear(const TableView& view, Vec2 a, Vec2 b, float clearance, int skipTarget) {
  return ballsNear(view, a, b, clearance, skipTarget).count == 0;
}

// The run-in: the line behind the ghost that the player's ball rolls down, from
// the run-up's start, or from the player's ball when it is already on it.
Vec2 runInStart(const TableView& view, const Shot& s) {
  const Vec2 fromGhost = view.player - s.ghost;
  const float behind = -glm::dot(fromGhost, s.aim);
  const float off = glm::length(fromGhost + s.aim * behind);
  if (behind > 0 && behind < kRunUp && off < view.ballRadius) return s.ghost - s.aim * behind;
  return s.ghost - s.aim * kRunUp;
}

// Makes `s` a jump over the one ball on its run-in: fast enough to clear it, slow
// enough to come down short of the ghost, from a run-up on the bed with no other ball on it.
bool planJump(const TableView& view, Shot& s) {
  if (!view.jump || !view.jump->clears()) return false;
  const float diameter = 2 * view.ballRadius;
  const NearBalls onRunIn =
      ballsNear(view, runInStart(view, s), s.ghost, diameter * kPathClearance, s.target);
  if (onRunIn.count != 1) return false;
  const Vec2 blocker = onRunIn.first;
  const JumpFlight& flight = *view.jump;
  const float behindGhost = glm::dot(s.ghost - blocker, s.aim);
  const float speed = std::min(kFastestJump, (behindGhost - view.ballRadius) / flight.apexTime());
  if (speed < flight.slowestSpeed() * kJumpSpeedMargin) return false;
  const Vec2 start = blocker - s.aim * (flight.takeOff(speed) + kRunUp);
  if (!onBed(view, start)) return false;
  bool secondOnRunUp = false;
  forEachBallNear(view, start, blocker, diameter * kPathClearance, s.target,
                  [&](Vec2 b) { secondOnRunUp = secondOnRunUp || b != blocker; });
  if (secondOnRunUp) return false;
  s.jumpOver = blocker;
  s.jumpSpeed = speed;
  return true;
}

std::optional<Shot> shotAt(const TableView& view, int t, int p) {
  const Vec2 target = view.targets[t];
  const Vec2 toPocket = view.pockets[p] - target;
  const float pocketDistance = glm::length(toPocket);
  if (pocketDistance < 1e-4f) return std::nullopt;
  const float diameter = 2 * view.ballRadius;
  if (!clear(view, target, view.pockets[p], diameter * 0.95f, t)) return std::nullopt;
  Shot s;
  s.target = t;
  s.pocket = p;
  s.aim = toPocket / pocketDistance;
  s.ghost = target - s.aim * diameter;
  const Vec2 approach = s.ghost - view.player;
  const float approachDistance = glm::length(approach);
  const float cut = approachDistance > 1e-4f ? glm::dot(approach / approachDistance, s.aim) : 1.0f;
  // Far behind the line, the autopilot drives round to it; only a cut from close in is refused.
  if (cut < kMostCutCosine && approachDistance < 4 * diameter) return std::nullopt;
  s.cost = approachDistance + pocketDistance + kCutWeight * (1 - cut);
  s.pathBlocked = !clear(view, view.player, s.ghost, diameter * kPathClearance, t);
  if (s.pathBlocked) s.cost += kBlockedPathCost;
  return s;
}

}  // namespace

bool onBed(const TableView& view, Vec2 p) {
  if (view.pockets.empty()) return false;
  Vec2 low = view.pockets.front(), high = low;
  for (Vec2 pocket : view.pockets) {
    low = glm::min(low, pocket);
    high = glm::max(high, pocket);
  }
  const Vec2 inset(2 * view.ballRadius);
  return glm::all(glm::greaterThan(p, low + inset)) && glm::all(glm::lessThan(p, high - inset));
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float k = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * k));
}

std::optional<Shot> chooseShot(const TableView& view, const std::vector<ShotBan>& bans,
                               std::optional<ShotBan> kept) {
  std::optional<Shot> best;
  bool clearPot = false;
  for (int t = 0; t < static_cast<int>(view.targets.size()); ++t)
    for (int p = 0; p < static_cast<int>(view.pockets.size()); ++p) {
      if (banned(bans, t, p)) continue;
      auto s = shotAt(view, t, p);
      if (!s) continue;
      clearPot = clearPot || !s->pathBlocked;
      if (kept && kept->target == t && kept->pocket == p) s->cost -= kKeptBonus;
      if (!best || s->cost < best->cost) best = s;
    }
  // With no clear pot, the ball in the way is jumped where it stands on the run-in; else a detour.
  if (best && best->pathBlocked && !clearPot) planJump(view, *best);
  return best;
}

}  // namespace cueless
