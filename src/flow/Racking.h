#pragma once
// Racking: copies a mode's ball templates onto the rack spots, the fixed ones
// first (the black or the 9 in the centre, the apex ball), the rest at random,
// each turned at random. Used by LevelManager when a level scene is created.
#include <array>
#include <vector>

#include "core/Math.h"
#include "flow/GameMode.h"

namespace cueless {

class Random;
class Scene;
class SceneObject;

// The rack spots: rows along +z, 0.5 apart; spots 0 to 8 are the diamond.
using RackSpots = std::array<Vec3, 15>;

// Racks `list` in `shape`, taking the copied templates out of it. A list too
// short for the shape racks nothing (false).
bool rackBalls(Scene& scene, Random& random, RackShape shape, std::vector<const SceneObject*>& list,
               const RackSpots& spots);

}  // namespace cueless
