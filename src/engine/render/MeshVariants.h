#pragma once
// The mesh shader is built in a few variants from its one source, each for the kinds of
// surface it serves: a software rasteriser runs every branch of a shader, so the felt
// should not pay for the brushed metal's noise, the fading or the sky's reflection.
#include <array>
#include <cstddef>

namespace cueless {

// What a surface asks of the mesh shader, a bit each.
enum MeshNeed : unsigned {
  kNeedsPlainMapping = 1,  // its own texture coordinates (balls, trim, anything untextured)
  kNeedsCloth = 2,
  kNeedsWood = 4,
  kNeedsIce = 8,
  kNeedsMetal = 16,      // metallic above 0
  kNeedsTablePart = 32,  // may fade in front of the player's ball
  kNeedsUnlit = 64,
  kNeedsHole = 128,  // the pockets' liner, darker down the cup
  // Works out its balls' shadows per pixel: everything but the bed's flat top, whose felt
  // reads them from the bed's map (BedMap.h).
  kNeedsOwnShadows = 256,
  kNeedsEverything = 511,
};

struct MeshVariant {
  const char* name;
  unsigned serves;  // the needs it has the code for
};

// Leanest first; the last serves everything. Each is a compile at set-up and a few MB in the
// driver, so only the kinds that fill the screen have one of their own.
inline constexpr std::array<MeshVariant, 5> kMeshVariants{{
    {"felt", kNeedsCloth},                                // the bed: no sky, its light from its map
    {"ice", kNeedsIce | kNeedsMetal | kNeedsOwnShadows},  // the icy bed
    {"surfaces", kNeedsEverything & ~kNeedsTablePart},    // balls, pockets, the room
    {"table parts",
     kNeedsPlainMapping | kNeedsCloth | kNeedsWood | kNeedsTablePart | kNeedsOwnShadows},  // no brushed metal
    {"metal table parts", kNeedsEverything},
}};

// The leanest variant with the code for all of a surface's needs.
constexpr std::size_t meshVariantFor(unsigned needs) {
  for (std::size_t i = 0; i < kMeshVariants.size(); ++i)
    if ((needs & ~kMeshVariants[i].serves) == 0) return i;
  return kMeshVariants.size() - 1;
}

}  // namespace cueless
