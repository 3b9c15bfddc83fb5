#pragma once
// A level scene: the mode's table and balls, the player's ball, the camera,
// the game flow's components and the level's screens, all wired together.
#include "core/Scene.h"

namespace cueless {

class ContentAssets;

// Builds the level of `buildIndex` (1..5); nothing for any other index.
void buildLevelScene(Scene& scene, int buildIndex, ContentAssets& assets);

}  // namespace cueless
