#pragma once
// Boxes of one static compound whose tops lie in one plane play as one flat
// surface for a ball: a bed built of boxes has seams between them, and a ball
// sunk a hair into one box meets its neighbour's top edge, whose slanted
// contact throws a fast ball up (at 20 units/s off the bed). While the ball's
// centre is over any of the coplanar tops, each such contact is made the
// plane's: straight up, at the depth of the ball below the plane. A fast ball
// that has hardly sunk over a hole skims the far rim as the plane; one that
// has sunk further meets the rim's edge as the hole's wall, straight across,
// so it drops into the pocket rather than being thrown up by the edge. By a
// hole (any of the ball's shadow off the tops) the ball lands without a bounce.
// On any marked compound, a contact on the ball's side that does not press it
// down (a jaw's end, a pocket's lining) carries no friction.
#include <btBulletDynamicsCommon.h>

namespace cueless {

// Bullet's contact-added hook (a process-wide pointer, the same for every
// world); it acts only on bodies that `markSeamless` marked.
void installSeamlessTops();
// Static compounds get the flag that routes their new contact points through the hook.
void markSeamless(btCollisionObject& object);

}  // namespace cueless
