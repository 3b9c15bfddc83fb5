#pragma once
// The game's render surfaces: the shared table surfaces, the balls, the room,
// the skies and the fire glow. Defined once per run: a surface that already
// exists keeps whatever colour the game has given it since.
#include <string>

#include "core/Math.h"
#include "core/Render.h"

namespace cueless::materials {

void defineSurfaces(SurfaceRegistry& surfaces);

// The printed colour of pool ball `number` (1..15; 9..15 repeat 1..7).
Rgba poolBallColour(int number);

inline const char* const kSkyNames[] = {"sky:day", "sky:dusk", "sky:night"};

}  // namespace cueless::materials
