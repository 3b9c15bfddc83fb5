/*
 * Builds the flat tops, upright walls, rims and prisms of a table around polygonal holes. The
 * outlines are first cut wherever they bend or cross, so that the pieces between two neighbouring
 * cuts have straight sides and can go to the MeshBuilder as flat polygons. Plates and hole walls
 * are cut by ray angle round the hole's centre, rectangles with several holes by strips along x,
 * and straight walls by a parameter t along their line. The hole's corner and reach functions feed
 * these cuts, so the separate pieces meet on the same outline. The add functions append to the
 * caller's builder, while the prism fills one of its own and returns the finished mesh.
 */
#include "engine/meshes/TableMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace cueless {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
// Lengths below this count as zero, so a quad with one such side becomes a triangle and thinner
// strips are dropped.
constexpr float kEmpty = 1e-5f;

Vec3 onPlan(Vec2 p, float y) { return Vec3(p.x, y, p.y); }

// Distance from inside the rectangle to its edge along a ray.
float edgeDistance(const HoledPlate& plate, float angle) {
  const Vec2 d(std::cos(angle), std::sin(angle));
  const Vec2 c = plate.hole.centre;
  // Just the sides the ray heads towards are tried, at most one in x and one in z, and the nearer
  // hit wins. The 1e-7 guards keep a ray parallel to a side from dividing by almost zero. From the
  // centre of a square reaching 2 each way, angle 0 tries max.x alone and gives 2.
  float best = std::numeric_limits<float>::max();
  const auto consider = [&](float t) {
    if (t >= 0 && t < best) best = t;
  };
  if (d.x < -1e-7f) consider((plate.min.x - c.x) / d.x);
  if (d.x > 1e-7f) consider((plate.max.x - c.x) / d.x);
  if (d.y < -1e-7f) consider((plate.min.y - c.y) / d.y);
  if (d.y > 1e-7f) consider((plate.max.y - c.y) / d.y);
  return best;
}

// Width of plate left along a ray: positive where there is material between hole and edge, zero or
// negative where the hole reaches the edge or passes it.
float spare(const HoledPlate& plate, float angle) {
  return edgeDistance(plate, angle) - plate.hole.reach(angle);
}

// An angle of the span [from, to] equal to `angle` modulo a turn, if any.
bool intoSpan(float& angle, float from, float to) {
  // fmod keeps the sign of its dividend, hence the added turn and second fmod: with from = 0,
  // -pi/2 becomes 3pi/2. The argument is rewritten even when the result is false, so callers must
  // use it on success alone.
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
  // A hole corner, a rectangle corner and a span end can share a direction; merging them avoids
  // sliver pieces. The predicate relies on the sort, since b - a must not be negative.
  angles.erase(std::unique(angles.begin(), angles.end(), [](float a, float b) { return b - a < 1e-6f; }),
               angles.end());
  std::vector<float> all;
  for (std::size_t i = 0; i < angles.size(); ++i) {
    all.push_back(angles[i]);
    if (i + 1 == angles.size()) break;
    float lo = angles[i], hi = angles[i + 1];
    // Between neighbouring angles the hole and the rectangle each show one straight side, and two
    // lines cross at most once. Differing signs therefore mean a single crossing, which bisection
    // narrows while lo keeps its sign. Pushing it between the two angles leaves the list sorted.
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

// Callers walk the sides as corner(k) to corner(k + 1); k = segments is a full turn and comes back
// to corner 0 up to rounding.
Vec2 PolygonHole::corner(int k) const {
  const float a = cornerAngle(k);
  return centre + radius * Vec2(std::cos(a), std::sin(a));
}

// Finds the side the ray passes through, then divides the centre's distance to that side by the
// cosine of the angle from the side's middle. With 4 segments and radius 1, angle 0 gives 0.707 /
// 0.707 = 1, a corner, and angle pi/4 gives 0.707, the middle of a side.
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
    const float out = edgeDistance(plate, a);
    // Where the hole passes the edge, the inner point is held on the edge and coincides with the
    // outer one, which closes the plate there.
    inner.push_back(c + d * std::min(plate.hole.reach(a), out));
    outer.push_back(c + d * out);
  }
  const Vec3 up(0, 1, 0);
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    const bool open =
        glm::length(outer[i] - inner[i]) > kEmpty || glm::length(outer[i + 1] - inner[i + 1]) > kEmpty;
    if (!open) continue;
    // A side where inner and outer coincide contributes one point, so a piece that closes at one
    // end becomes a triangle rather than a quad with a doubled corner.
    std::vector<Vec3> top{onPlan(inner[i], plate.y), onPlan(inner[i + 1], plate.y)};
    if (glm::length(outer[i + 1] - inner[i + 1]) > kEmpty) top.push_back(onPlan(outer[i + 1], plate.y));
    if (glm::length(outer[i] - inner[i]) > kEmpty) top.push_back(onPlan(outer[i], plate.y));
    b.flatPolygon(top, up, plate.uvTile);
  }
}

void addHoleWall(MeshBuilder& b, const PolygonHole& hole, float fromAngle, float toAngle, float yBottom,
                 float yTop, bool facingCentre, float uvTile) {
  // Reuses plateAngles by putting the hole in a square of half side 2 * radius, which the outline
  // can't reach, so no crossings are added. The square's diagonals may still add angles: with 32
  // segments they fall on hole corners and merge, otherwise they split a side into two coplanar
  // quads.
  HoledPlate span;
  span.fromAngle = fromAngle;
  span.toAngle = toAngle;
  span.hole = hole;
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

namespace {

// The z at x of the line through p and q.
float zAt(Vec2 p, Vec2 q, float x) {
  // A line with no extent in x has no single z, so its middle stands in and the division is
  // avoided.
  if (std::abs(q.x - p.x) < 1e-9f) return 0.5f * (p.y + q.y);
  return p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x);
}

// Where the strip's outline must break: the rectangle's sides, the holes' corners and the
// places where a hole's edges cross the rectangle's long sides.
std::vector<float> stripEdges(Vec2 min, Vec2 max, const std::vector<PolygonHole>& holes) {
  std::vector<float> xs{min.x, max.x};
  for (const PolygonHole& hole : holes)
    for (int k = 0; k < hole.segments; ++k) {
      const Vec2 p = hole.corner(k), q = hole.corner(k + 1);
      xs.push_back(p.x);
      // The strict sign test also guarantees that q.y differs from p.y, so the division is sound.
      // An edge that merely ends on the long side needs no crossing, as its corner is already in
      // the list.
      for (float z : {min.y, max.y})
        if ((p.y - z) * (q.y - z) < 0) xs.push_back(p.x + (q.x - p.x) * (z - p.y) / (q.y - p.y));
    }
  std::vector<float> inside;
  for (float x : xs)
    if (x >= min.x && x <= max.x) inside.push_back(x);
  std::sort(inside.begin(), inside.end());
  inside.erase(std::unique(inside.begin(), inside.end(), [](float a, float b) { return b - a < 1e-6f; }),
               inside.end());
  return inside;
}

struct Span {
  float lo0, lo1, hi0, hi1;  // a hole's extent in z at the strip's two sides
};

// The hole's extent across the strip from x0 to x1, if it covers the strip.
std::optional<Span> holeSpan(const PolygonHole& hole, float x0, float x1) {
  // Strips are cut at hole corners, so an edge crossing the middle runs across the whole strip,
  // apart from merged near-duplicates. A convex hole has a lower and an upper such edge. If none
  // is found, lo and hi keep their starting values and the lo >= hi test reports no cover.
  const float mid = 0.5f * (x0 + x1);
  float lo = std::numeric_limits<float>::max(), hi = -lo;
  Span span{};
  for (int k = 0; k < hole.segments; ++k) {
    const Vec2 p = hole.corner(k), q = hole.corner(k + 1);
    if ((p.x - mid) * (q.x - mid) > 0 || std::abs(q.x - p.x) < 1e-9f) continue;
    const float z = zAt(p, q, mid);
    if (z < lo) {
      lo = z;
      span.lo0 = zAt(p, q, x0);
      span.lo1 = zAt(p, q, x1);
    }
    if (z > hi) {
      hi = z;
      span.hi0 = zAt(p, q, x0);
      span.hi1 = zAt(p, q, x1);
    }
  }
  if (lo >= hi) return std::nullopt;
  return span;
}

void addStripQuad(MeshBuilder& b, float x0, float x1, float a0, float a1, float c0, float c1, float y,
                  float uvTile) {
  // A negative gap counts as closed too. One closed end gives a triangle, two give nothing.
  const bool open0 = c0 - a0 >= kEmpty, open1 = c1 - a1 >= kEmpty;
  if (!open0 && !open1) return;
  std::vector<Vec3> corners{{x0, y, a0}, {x1, y, a1}};
  if (open1) corners.push_back({x1, y, c1});
  if (open0) corners.push_back({x0, y, c0});
  b.flatPolygon(corners, Vec3(0, 1, 0), uvTile);
}

}  // namespace

void addHoledRect(MeshBuilder& b, Vec2 min, Vec2 max, const std::vector<PolygonHole>& holes, float y,
                  float uvTile) {
  const std::vector<float> xs = stripEdges(min, max, holes);
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    const float x0 = xs[i], x1 = xs[i + 1];
    if (x1 - x0 < kEmpty) continue;
    std::vector<Span> cuts;
    for (const PolygonHole& hole : holes)
      if (const auto span = holeSpan(hole, x0, x1)) cuts.push_back(*span);
    // Going up in z works because the holes must not overlap, so their order is the same across
    // the whole strip.
    std::sort(cuts.begin(), cuts.end(),
              [](const Span& a, const Span& c) { return a.lo0 + a.lo1 < c.lo0 + c.lo1; });
    float a0 = min.y, a1 = min.y;  // the solid part's lower edge
    for (const Span& cut : cuts) {
      // Clamping handles holes reaching past the rectangle. For z from 0 to 10 with cuts 3..6 and
      // 8..12, the quads are 0..3 and 6..8, then a0 stops at 10 and the last quad is empty.
      // Crossings with the long sides are strip edges, so clamping doesn't bend an outline inside
      // a strip.
      addStripQuad(b, x0, x1, a0, a1, std::clamp(cut.lo0, a0, max.y), std::clamp(cut.lo1, a1, max.y), y,
                   uvTile);
      a0 = std::clamp(cut.hi0, a0, max.y);
      a1 = std::clamp(cut.hi1, a1, max.y);
    }
    addStripQuad(b, x0, x1, a0, a1, max.y, max.y, y, uvTile);
  }
}

void addWallOutsideHoles(MeshBuilder& b, Vec2 p, Vec2 q, const std::vector<PolygonHole>& holes, float yBottom,
                         float yTop, Vec2 outward, float uvTile) {
  // The parts of the segment (in t from 0 to 1) inside each convex hole, clipped edge by edge.
  std::vector<std::pair<float, float>> inside;
  for (const PolygonHole& hole : holes) {
    // Starts with the whole segment and shrinks it at the hole's edges. From (-2, 0) to (2, 0)
    // across a 4-sided hole of radius 1 at the origin, this leaves 0.25..0.75 inside, so walls
    // stand on 0..0.25 and 0.75..1.
    float t0 = 0, t1 = 1;
    for (int k = 0; k < hole.segments && t0 < t1; ++k) {
      const Vec2 a = hole.corner(k), c = hole.corner(k + 1);
      const Vec2 n(c.y - a.y, a.x - c.x);  // outward for corners running anticlockwise
      const float at = glm::dot(p - a, n), rate = glm::dot(q - p, n);
      if (std::abs(rate) < 1e-12f) {
        // Parallel to this edge and outside it means outside the convex hole, so the range is
        // emptied and the loop ends.
        if (at > 0) t1 = t0;
        continue;
      }
      const float t = -at / rate;
      if (rate > 0)
        t1 = std::min(t1, t);
      else
        t0 = std::max(t0, t);
    }
    if (t0 < t1) inside.emplace_back(t0, t1);
  }
  std::sort(inside.begin(), inside.end());
  float from = 0;
  const auto wall = [&](float t0, float t1) {
    if (t1 - t0 < 1e-6f) return;
    const Vec2 a = p + (q - p) * t0, c = p + (q - p) * t1;
    addWallQuad(b, a, c, yBottom, yTop, onPlan(outward, 0), uvTile);
  };
  for (const auto& [t0, t1] : inside) {
    wall(from, t0);
    // The max keeps a range nested in an earlier one from moving the start backwards; wall()
    // ignores the negative lengths that overlaps give.
    from = std::max(from, t1);
  }
  wall(from, 1);
}

void addRoundedRim(MeshBuilder& b, Vec2 min, Vec2 max, float top, const std::vector<Vec2>& profile,
                   float uvTile) {
  const auto ring = [&](Vec2 p) {
    // The inset moves both corners inward in x and z alike, which produces the mitre. The corner
    // order matches sideOut, so side s runs from corner s to corner s + 1, wrapping from 3 to 0.
    const Vec2 lo = min + Vec2(p.x), hi = max - Vec2(p.x);
    const float y = top - p.y;
    return std::array<Vec3, 4>{Vec3(lo.x, y, lo.y), Vec3(hi.x, y, lo.y), Vec3(hi.x, y, hi.y),
                               Vec3(lo.x, y, hi.y)};
  };
  // The round's normal at each ring: across the profile's neighbours, turned outward and up.
  const auto slopeAt = [&](std::size_t i) {
    const Vec2 a = profile[i == 0 ? 0 : i - 1], c = profile[std::min(i + 1, profile.size() - 1)];
    const Vec2 along = glm::normalize(c - a);  // outward (inset falls) and down (drop grows)
    return Vec2(along.y, along.x);             // (out, up) components of the normal
  };
  const Vec2 sideOut[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};  // the sides lo-z, hi-x, hi-z, lo-x
  for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
    const auto inner = ring(profile[i]), outer = ring(profile[i + 1]);
    const Vec2 n0 = slopeAt(i), n1 = slopeAt(i + 1);
    for (int side = 0; side < 4; ++side) {
      const int next = (side + 1) % 4;
      const Vec2 out = sideOut[side];
      const Vec3 normal0 = normalised(Vec3(out.x * n0.x, n0.y, out.y * n0.x));
      const Vec3 normal1 = normalised(Vec3(out.x * n1.x, n1.y, out.y * n1.x));
      const Vec3 corners[4] = {inner[side], inner[next], outer[next], outer[side]};
      const Vec3 normals[4] = {normal0, normal0, normal1, normal1};
      unsigned ids[4];
      for (int c = 0; c < 4; ++c)
        ids[c] = b.vertex(corners[c], normals[c], MeshBuilder::planarUv(corners[c], normals[c], uvTile));
      // Wound to face out and up.
      const Vec3 face = glm::cross(corners[1] - corners[0], corners[3] - corners[0]);
      if (glm::dot(face, normal0 + normal1) > 0)
        b.quad(ids[0], ids[1], ids[2], ids[3]);
      else
        b.quad(ids[0], ids[3], ids[2], ids[1]);
    }
  }
}

std::shared_ptr<const MeshData> profilePrismMesh(const std::vector<Vec2>& profile, float startX,
                                                 float startSlope, float endX, float endSlope, float uvTile) {
  MeshBuilder b("prism");
  if (profile.size() < 3) return b.build();
  Vec2 centroid(0);
  // The mean of the points lies inside a convex profile, so the direction from it to a side's
  // middle points outward whichever way round the profile is listed.
  for (Vec2 p : profile) centroid += p / static_cast<float>(profile.size());
  // The ends shear with depth: startX = 0 and startSlope = 1 put a point at depth 0.5 at x = 0.5.
  // Both ends keep the same y and z, so the side faces stay flat.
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
  b.flatPolygon(startCap, Vec3(-1, 0, 0), uvTile);
  b.flatPolygon(endCap, Vec3(1, 0, 0), uvTile);
  return b.build();
}

}  // namespace cueless
