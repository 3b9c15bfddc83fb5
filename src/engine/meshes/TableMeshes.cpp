/*
 * Builds table pieces by cutting outlines into flat polygons and leaving their winding to
 * flatPolygon(), which needs just a rough outward direction. For a plate, plateAngles() lists the
 * rays from the hole's centre at which either outline bends or the two cross. Between neighbouring
 * rays both outlines are straight, so addHoledPlate() can emit one polygon per slice plus its
 * walls. addHoleWall() borrows the same ray list by placing its hole in a larger rectangle.
 * profilePrismMesh() works apart from these, sweeping a cross-section along x.
 */
#include "engine/meshes/TableMeshes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cueless {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
// Gaps between hole and rectangle edge up to this length count as closed.
constexpr float kEmpty = 1e-5f;

Vec3 onPlan(Vec2 p, float y) { return Vec3(p.x, y, p.y); }

// Distance from inside the rectangle to its edge along a ray, and the side hit.
struct EdgeHit {
  float distance;
  int side;  // -x, +x, -z, +z
};

// Takes the nearest side ahead of the ray, so the hole's centre must lie inside the rectangle. On
// a tie, as at a corner, the side considered first wins. For a square from (-1, -1) to (1, 1)
// centred on the hole, angle 0 gives distance 1 and side 1.
EdgeHit edgeHit(const HoledPlate& plate, float angle) {
  const Vec2 d(std::cos(angle), std::sin(angle));
  const Vec2 c = plate.hole.centre;
  EdgeHit best{std::numeric_limits<float>::max(), 0};
  const auto consider = [&](float t, int side) {
    if (t >= 0 && t < best.distance) best = {t, side};
  };
  // A ray nearly parallel to a side skips it, which avoids dividing by almost zero.
  if (d.x < -1e-7f) consider((plate.min.x - c.x) / d.x, 0);
  if (d.x > 1e-7f) consider((plate.max.x - c.x) / d.x, 1);
  if (d.y < -1e-7f) consider((plate.min.y - c.y) / d.y, 2);
  if (d.y > 1e-7f) consider((plate.max.y - c.y) / d.y, 3);
  return best;
}

// Positive where the plate has material along the ray, negative where the hole reaches past the
// rectangle's edge.
float spare(const HoledPlate& plate, float angle) {
  return edgeHit(plate, angle).distance - plate.hole.reach(angle);
}

// An angle of the span [from, to] equal to `angle` modulo a turn, if any.
bool intoSpan(float& angle, float from, float to) {
  // fmod keeps the sign of its first argument, so a turn is added and the remainder taken again.
  // With from = 0, -pi/2 becomes 3pi/2. The angle is overwritten even when the result is false.
  angle = from + std::fmod(std::fmod(angle - from, kTwoPi) + kTwoPi, kTwoPi);
  return angle <= to + 1e-6f;
}

// Ray angles where the outline of the plate bends: the span's ends, the hole's
// corners, the rectangle's corners and the places where hole meets edge.
std::vector<float> plateAngles(const HoledPlate& plate) {
  const float from = plate.fromAngle, to = plate.toAngle;
  std::vector<float> angles{from, to};
  for (int k = 0; k < plate.hole.segments; ++k) {
    float a = plate.hole.cornerAngle(k);
    if (intoSpan(a, from, to)) angles.push_back(a);
  }
  const Vec2 corners[4] = {plate.min, {plate.max.x, plate.min.y}, plate.max, {plate.min.x, plate.max.y}};
  for (Vec2 corner : corners) {
    const Vec2 d = corner - plate.hole.centre;
    float a = std::atan2(d.y, d.x);
    if (intoSpan(a, from, to)) angles.push_back(a);
  }
  std::sort(angles.begin(), angles.end());
  // Corners of hole and rectangle can share a ray; merging them avoids slices of almost no width.
  angles.erase(std::unique(angles.begin(), angles.end(), [](float a, float b) { return b - a < 1e-6f; }),
               angles.end());
  std::vector<float> all;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    all.push_back(angles[i]);
    if (i + 1 == angles.size()) break;
    float lo = angles[i], hi = angles[i + 1];
    // Two straight outlines cross at most once within a slice, so a change of sign brackets a
    // single crossing, which bisection then narrows down. Equal signs need no extra ray.
    if ((spare(plate, lo) > 0) == (spare(plate, hi) > 0)) continue;
    for (int step = 0; step < 40; ++step) {
      const float mid = 0.5f * (lo + hi);
      ((spare(plate, mid) > 0) == (spare(plate, lo) > 0) ? lo : hi) = mid;
    }
    all.push_back(0.5f * (lo + hi));
  }
  return all;
}

void addWallQuad(MeshBuilder& b, Vec2 p, Vec2 q, float yBottom, float yTop, Vec3 outward, float uvTile) {
  b.flatPolygon({onPlan(p, yBottom), onPlan(q, yBottom), onPlan(q, yTop), onPlan(p, yTop)}, outward, uvTile);
}
}  // namespace

float PolygonHole::cornerAngle(int k) const { return kTwoPi * static_cast<float>(k) / segments; }

Vec2 PolygonHole::corner(int k) const {
  const float a = cornerAngle(k);
  return centre + radius * Vec2(std::cos(a), std::sin(a));
}

// Each side lies radius * cos(step / 2) from the centre, and dividing by the cosine of the angle
// from the side's middle follows it outwards. With 4 segments and radius 1, the reach is 1 at
// angle 0 and about 0.707 at pi/4.
float PolygonHole::reach(float angle) const {
  const float step = kTwoPi / segments;
  const float wrapped = std::fmod(std::fmod(angle, kTwoPi) + kTwoPi, kTwoPi);
  const float mid = (std::floor(wrapped / step) + 0.5f) * step;
  return radius * std::cos(0.5f * step) / std::cos(wrapped - mid);
}

void addHoledPlate(MeshBuilder& b, const HoledPlate& plate) {
  const std::vector<float> angles = plateAngles(plate);
  const Vec2 c = plate.hole.centre;
  std::vector<Vec2> inner, outer;
  for (float a : angles) {
    const Vec2 d(std::cos(a), std::sin(a));
    const float out = edgeHit(plate, a).distance;
    // Where the hole passes the edge, inner is held on outer, so that ray carries no material.
    inner.push_back(c + d * std::min(plate.hole.reach(a), out));
    outer.push_back(c + d * out);
  }
  const Vec3 up(0, 1, 0);
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    const bool open =
        glm::length(outer[i] - inner[i]) > kEmpty || glm::length(outer[i + 1] - inner[i + 1]) > kEmpty;
    // Closed at both ends means the hole has swallowed the slice, so its walls are left out too.
    if (!open) continue;
    std::vector<Vec3> top{onPlan(inner[i], plate.y), onPlan(inner[i + 1], plate.y)};
    // An end that is closed adds no outer corner, turning the polygon into a triangle instead of
    // one with a repeated point.
    if (glm::length(outer[i + 1] - inner[i + 1]) > kEmpty) top.push_back(onPlan(outer[i + 1], plate.y));
    if (glm::length(outer[i] - inner[i]) > kEmpty) top.push_back(onPlan(outer[i], plate.y));
    b.flatPolygon(top, up, plate.uvTile);
    const Vec2 mid = 0.5f * (inner[i] + inner[i + 1]);
    if (plate.holeWallDepth > 0)
      addWallQuad(b, inner[i], inner[i + 1], plate.y - plate.holeWallDepth, plate.y, onPlan(c - mid, 0),
                  plate.uvTile);
    // Sampled mid-slice because an end ray may run through a rectangle corner, where two sides
    // tie. The corners are slice ends themselves, so one side serves the whole slice.
    const float depth = plate.sideWallDepth[edgeHit(plate, 0.5f * (angles[i] + angles[i + 1])).side];
    const Vec2 outMid = 0.5f * (outer[i] + outer[i + 1]);
    if (depth > 0)
      addWallQuad(b, outer[i], outer[i + 1], plate.y - depth, plate.y, onPlan(outMid - c, 0), plate.uvTile);
  }
}

void addHoleWall(MeshBuilder& b, const PolygonHole& hole, float fromAngle, float toAngle, float yBottom,
                 float yTop, bool facingCentre, float uvTile) {
  HoledPlate span;
  span.fromAngle = fromAngle;
  span.toAngle = toAngle;
  span.hole = hole;
  // Twice the radius keeps the edge clear of the hole, so no crossings turn up; the square's
  // corners merely split a wall into coplanar parts.
  span.min = hole.centre - Vec2(2 * hole.radius);
  span.max = hole.centre + Vec2(2 * hole.radius);
  const std::vector<float> angles = plateAngles(span);
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    const auto at = [&](float a) { return hole.centre + hole.reach(a) * Vec2(std::cos(a), std::sin(a)); };
    const Vec2 p = at(angles[i]), q = at(angles[i + 1]);
    const Vec2 away = 0.5f * (p + q) - hole.centre;
    addWallQuad(b, p, q, yBottom, yTop, onPlan(facingCentre ? -away : away, 0), uvTile);
  }
}

std::shared_ptr<const MeshData> profilePrismMesh(const std::vector<Vec2>& profile, float startX,
                                                 float startSlope, float endX, float endSlope, float uvTile) {
  MeshBuilder b("prism");
  if (profile.size() < 3) return b.build();
  // The average of the points lies inside a convex profile, so the step from it to a side's
  // midpoint points outwards.
  Vec2 centroid(0);
  for (Vec2 p : profile) centroid += p / static_cast<float>(profile.size());
  // Profile x becomes world z and also shifts the end: with startX = 0 and startSlope = 1, a point
  // at depth 0.05 starts at x = 0.05.
  const auto start = [&](Vec2 p) { return Vec3(startX + startSlope * p.x, p.y, p.x); };
  const auto end = [&](Vec2 p) { return Vec3(endX + endSlope * p.x, p.y, p.x); };
  std::vector<Vec3> startCap, endCap;
  for (std::size_t i = 0; i < profile.size(); ++i) {
    const Vec2 p = profile[i], q = profile[(i + 1) % profile.size()];
    const Vec2 out = 0.5f * (p + q) - centroid;
    b.flatPolygon({start(p), start(q), end(q), end(p)}, Vec3(0, out.y, out.x), uvTile);
    startCap.push_back(start(p));
    endCap.push_back(end(p));
  }
  // The caps may be slanted, as just the sign against the x axis decides their facing. This takes
  // the start to be the end at lower x.
  b.flatPolygon(startCap, Vec3(-1, 0, 0), uvTile);
  b.flatPolygon(endCap, Vec3(1, 0, 0), uvTile);
  return b.build();
}

}  // namespace cueless
