/*
 * Checks which shader variant is chosen for a surface, whose needs are bits combined in one
 * number. One test covers the whole range of needs, and the other pins the choice for typical
 * surfaces by name.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/MeshVariants.h"

namespace cueless {
namespace {

// A surface drawn by a variant without the code for one of its needs would lose that look.
TEST(MeshVariants, EveryMixOfNeedsGetsAVariantWithTheCodeForAllOfThem) {
  // Counting up to the full mask visits every combination of bits. The test keeps the needs the
  // variant does not serve: needs 101 against serves 100 leaves 001, a failure.
  for (unsigned needs = 0; needs <= kNeedsEverything; ++needs)
    EXPECT_EQ(needs & ~kMeshVariants[meshVariantFor(needs)].serves, 0u) << "needs " << needs;
}

TEST(MeshVariants, TheSurfacesThatFillTheScreenGetTheirOwnLeanVariant) {
  struct Case {
    const char* surface;
    unsigned needs;
    const char* variant;
  };
  // A single extra need can change the choice: cloth alone gets the felt variant, but cloth with
  // its own shadows gets the general one.
  for (Case c : {
           Case{"the bed's felt", kNeedsCloth, "felt"},
           Case{"felt off the bed, its shadows its own", kNeedsCloth | kNeedsOwnShadows, "surfaces"},
           Case{"metallic felt, which reflects", kNeedsCloth | kNeedsMetal, "surfaces"},
           Case{"the icy bed", kNeedsIce | kNeedsMetal, "ice"},
           Case{"a ball", kNeedsPlainMapping | kNeedsOwnShadows, "surfaces"},
           Case{"a pocket's liner", kNeedsPlainMapping | kNeedsHole | kNeedsOwnShadows, "surfaces"},
           Case{"the cushions' felt", kNeedsCloth | kNeedsTablePart | kNeedsOwnShadows, "table parts"},
           Case{"the rails' wood", kNeedsWood | kNeedsTablePart | kNeedsOwnShadows, "table parts"},
           Case{"the pockets' metal trim",
                kNeedsPlainMapping | kNeedsMetal | kNeedsTablePart | kNeedsOwnShadows, "metal table parts"},
       })
    EXPECT_EQ(std::string(kMeshVariants[meshVariantFor(c.needs)].name), c.variant) << c.surface;
}

}  // namespace
}  // namespace cueless
