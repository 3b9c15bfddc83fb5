#pragma once
// The table's measurements, in world units. The playing surface (inside the
// cushion noses) spans x -5.1..5.1 and z -12.5..7.75 with its top at
// y = -1.18575, so a ball of radius 0.28575 rests with its centre at y = -0.9.
#include <array>
#include <string>

#include "core/Math.h"
#include "engine/meshes/TableMeshes.h"

namespace cueless::table {

inline constexpr float kBallRadius = 0.28575f;
inline constexpr float kBedTop = -1.18575f;
inline constexpr float kBedThickness = 0.3f;
inline constexpr float kHalfWidth = 5.1f;
inline constexpr float kHeadZ = -12.5f;
inline constexpr float kFootZ = 7.75f;
inline constexpr float kCentreZ = -2.375f;
inline constexpr float kCushionDepth = 0.35f;  // nose to rail
inline constexpr float kNoseHeight = 0.36f;    // above the bed
inline constexpr float kRailWidth = 0.9f;
inline constexpr float kRailTop = -0.8f;
inline constexpr float kTrimThickness = 0.025f;  // metal over the rail top
inline constexpr float kApronBottom = -2.6f;
inline constexpr float kFloorY = -9.0f;  // the room's floor
// Pocket holes: the corner ones centred on the corners of the playing surface,
// the side ones on its long edges; the mouths come out at about two ball
// diameters (0.8 * sqrt 2 across a corner, 2 * 0.6 at the side).
inline constexpr float kCornerHoleRadius = 0.8f;
inline constexpr float kSideHoleRadius = 0.6f;
inline constexpr int kHoleSegments = 32;
inline constexpr float kCupDepth = 1.0f;  // below the bed top, open at the bottom
// The pocket zone sits inside the cup, wholly below the bed.
inline constexpr float kZoneTopBelowBed = 0.35f;
inline constexpr float kZoneBottomBelowBed = 0.9f;

inline constexpr float kOuterHalfWidth = kHalfWidth + kCushionDepth + kRailWidth;
inline constexpr float kOuterHeadZ = kHeadZ - kCushionDepth - kRailWidth;
inline constexpr float kOuterFootZ = kFootZ + kCushionDepth + kRailWidth;

struct PocketLayout {
  std::string name;
  PolygonHole hole;
  // The angles (radians, seen from the hole's centre) over which the hole
  // opens onto the playing surface; the rest of the outline lies under the rails.
  float mouthFrom = 0;
  float mouthTo = 0;
};

// Head left, head right, side left, side right, foot left, foot right
// (left is -x: looking along +z, +x is on the right).
const std::array<PocketLayout, 6>& pocketLayouts();

}  // namespace cueless::table
