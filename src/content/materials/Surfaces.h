#pragma once
// The game's render surfaces: the shared table surfaces, the balls, the room,
// the skies and the fire glow. Defined once per run: a surface that already
// exists keeps whatever colour the game has given it since.
#include <string>

#include "core/Math.h"
#include "core/Render.h"

namespace cueless::materials {

void defineSurfaces(SurfaceRegistry& surfaces);

// The player's ball surface with the look the level data gives it, put back
// for each scene's ball: the colour setting repaints it at the scene's start,
// so no metal or colour of an earlier scene carries over.
Surface& freshPlayerBall(SurfaceRegistry& surfaces);

// The printed colour of pool ball `number` (1..15; 9..15 repeat 1..7).
Rgba poolBallColour(int number);

inline const char* const kSkyNames[] = {"sky:day", "sky:dusk", "sky:night"};

}  // namespace cueless::materials
