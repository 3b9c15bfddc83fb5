/*
 * Supplies the one shared table of pocket positions, radii and mouth angles that the bed,
 * cushions, trim, cups and trigger zones are all built from.
 */
#include "content/table/TableLayout.h"

namespace cueless::table {

namespace {
constexpr float kQuarter = 1.57079632679489661923f;

PocketLayout pocket(std::string name, Vec2 centre, float radius, float mouthFrom, float mouthTo) {
  return {std::move(name), PolygonHole{centre, radius, kHoleSegments}, mouthFrom, mouthTo};
}
}  // namespace

const std::array<PocketLayout, 6>& pocketLayouts() {
  // The order is relied on: the bed takes hole row * 2 + side, and cushions name pockets by index.
  // Angle 0 points along +x and kQuarter along +z, so the head left mouth, 0 to kQuarter, faces
  // the table's middle.
  static const std::array<PocketLayout, 6> kPockets = {
      pocket("PocketHeadLeft", {-kHalfWidth, kHeadZ}, kCornerHoleRadius, 0, kQuarter),
      pocket("PocketHeadRight", {kHalfWidth, kHeadZ}, kCornerHoleRadius, kQuarter, 2 * kQuarter),
      pocket("PocketSideLeft", {-kHalfWidth, kCentreZ}, kSideHoleRadius, -kQuarter, kQuarter),
      pocket("PocketSideRight", {kHalfWidth, kCentreZ}, kSideHoleRadius, kQuarter, 3 * kQuarter),
      pocket("PocketFootLeft", {-kHalfWidth, kFootZ}, kCornerHoleRadius, 3 * kQuarter, 4 * kQuarter),
      pocket("PocketFootRight", {kHalfWidth, kFootZ}, kCornerHoleRadius, 2 * kQuarter, 3 * kQuarter),
  };
  return kPockets;
}

}  // namespace cueless::table
