#pragma once
// The wooden rack that frames the racked balls until the countdown lifts it
// off: its "BreakExit" animation raises it clear of the table and ends by
// removing it (StartBreak::BreakDelete()).
#include "core/Scene.h"
#include "flow/GameMode.h"

namespace cueless {

class AnimPlayer;

// Seconds the rack takes to lift off before it is removed.
inline constexpr float kBreakExitSeconds = 1.2f;

// The rack object ("BreakRack", untagged, no collider) around the rack spots
// of the shape; returns its animation player.
AnimPlayer& buildBreakRack(Scene& scene, RackShape shape);

}  // namespace cueless
