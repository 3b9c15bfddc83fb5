#pragma once
// Mesh pieces of a pool table: plates with a pocket hole cut out, walls round
// a pocket, and prisms of a cushion's cross-section. Plan coordinates are
// Vec2(x, z); angles are radians in the x-z plane, 0 on +x, pi/2 on +z.
#include <memory>
#include <vector>

#include "core/Render.h"
#include "engine/meshes/MeshBuilder.h"

namespace cueless {

// A regular polygon inscribed in a circle, first corner at angle 0: the
// outline of a pocket's hole, shared by its mesh and its colliders.
struct PolygonHole {
  Vec2 centre{0};
  float radius = 1;
  int segments = 32;

  Vec2 corner(int k) const;
  float cornerAngle(int k) const;
  // Distance from the centre to the outline along the ray at `angle`.
  float reach(float angle) const;
};

// The part of a rectangle outside a hole, between two angles seen from the
// hole's centre (which lies inside the rectangle): a bed cell.
struct HoledPlate {
  Vec2 min{0}, max{0};
  PolygonHole hole;
  float fromAngle = 0;
  float toAngle = 6.2831853f;
  float y = 0;       // height of the top face
  float uvTile = 1;  // world units per texture repeat
};

void addHoledPlate(MeshBuilder& builder, const HoledPlate& plate);

// A wall down the hole's outline between two angles, from yBottom to yTop,
// facing the centre (the inside of a pocket cup) or away from it.
void addHoleWall(MeshBuilder& builder, const PolygonHole& hole, float fromAngle, float toAngle, float yBottom,
                 float yTop, bool facingCentre, float uvTile = 1);

// The top of a rectangle with pockets' holes cut out of it, at height y: a rail's top or a
// casting's. Holes may reach past the rectangle or miss it; they must not overlap each other.
// Its edges follow the holes' outlines exactly.
void addHoledRect(MeshBuilder& builder, Vec2 min, Vec2 max, const std::vector<PolygonHole>& holes, float y,
                  float uvTile = 1);

// An upright wall on the line from p to q between two heights, facing `outward` on the plan,
// left out where the line crosses a hole.
void addWallOutsideHoles(MeshBuilder& builder, Vec2 p, Vec2 q, const std::vector<PolygonHole>& holes,
                         float yBottom, float yTop, Vec2 outward, float uvTile = 1);

// A rounded edge round a rectangle's outline, mitred at the corners: `profile` gives, from
// the top inward edge outward, each ring's inset from the outer rectangle (x) and drop below
// `top` (y). Normals follow the round, so a few rings read as a smooth curve.
void addRoundedRim(MeshBuilder& builder, Vec2 min, Vec2 max, float top, const std::vector<Vec2>& profile,
                   float uvTile = 1);

// A straight prism of a convex cross-section given as (depth z, height y)
// points, running along x; its ends are the lines x = startX + startSlope * z
// and x = endX + endSlope * z (a cushion with angled jaws).
std::shared_ptr<const MeshData> profilePrismMesh(const std::vector<Vec2>& profile, float startX,
                                                 float startSlope, float endX, float endSlope,
                                                 float uvTile = 1);

}  // namespace cueless
