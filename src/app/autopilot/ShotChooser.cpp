#include "app/autopilot/ShotChooser.h"

#include <algorithm>
#include <cmath>

namespace cueless {

namespace {

constexpr float kMostCutCosine = 0.25f;   // cuts past about 75 degrees miss too often
constexpr float kCutWeight = 6.0f;        // a cut costs as much as this much more travel, per unit of 1 - cos
constexpr float kBlockedPathCost = 8.0f;  // a ball in the way to the ghost: a detour, not a wall
constexpr float kKeptBonus = 2.0f;

bool banned(const std::vector<ShotBan>& bans, int target, int pocket) {
  return std::any_of(bans.begin(), bans.end(),
                     [&](const ShotBan& b) { return b.target == target && b.pocket == pocket; });
}

// True when no ball but the ones skipped lies within `clearance` of the segment.
bool clear(const TableView& view, Vec2 a, Vec2 b, float clearance, int skipTarget) {
  for (int i = 0; i < static_cast<int>(view.targets.size()); ++i)
    if (i != skipTarget && distanceToSegment(view.targets[i], a, b) < clearance) return false;
  for (Vec2 o : view.others)
    if (distanceToSegment(o, a, b) < clearance) return false;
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
  if (!clear(view, view.player, s.ghost, diameter * 0.9f, t)) s.cost += kBlockedPathCost;
  return s;
}

}  // namespace

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float k = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * k));
}

std::optional<Shot> chooseShot(const TableView& view, const std::vector<ShotBan>& bans,
                               std::optional<ShotBan> kept) {
  std::optional<Shot> best;
  for (int t = 0; t < static_cast<int>(view.targets.size()); ++t)
    for (int p = 0; p < static_cast<int>(view.pockets.size()); ++p) {
      if (banned(bans, t, p)) continue;
      auto s = shotAt(view, t, p);
      if (!s) continue;
      if (kept && kept->target == t && kept->pocket == p) s->cost -= kKeptBonus;
      if (!best || s->cost < best->cost) best = s;
    }
  return best;
}

}  // namespace cueless
