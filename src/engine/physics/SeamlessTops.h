#pragma once
// Boxes of one static compound whose tops lie in one plane play as one flat
// surface for a ball: a bed built of boxes has seams between them, and a ball
// sunk a hair into one box meets its neighbour's top edge, whose slanted
// contact throws a fast ball up (at 20 units/s off the bed). While the ball's
// centre is over any of the coplanar tops, each such contact is made the
// plane's: straight up, at the depth of the ball below the plane. Over a hole
// the rim keeps its edge once the ball has sunk a little, so balls still drop
// into the pockets; a fast ball that has hardly sunk skims the far rim.
#include <btBulletDynamicsCommon.h>

namespace cueless {

// Bullet's contact-added hook (a process-wide pointer, the same for every
// world); it acts only on bodies that `markSeamless` marked.
void installSeamlessTops();
// Static compounds get the flag that routes their new contact points through the hook.
void markSeamless(btCollisionObject& object);

}  // namespace cueless
