/*
 * Takes the whole rack object out of the scene, not just this component.
 */
#include "flow/StartBreak.h"

#include "core/Scene.h"

namespace cueless {

void StartBreak::BreakDelete() { scene().destroy(object()); }

}  // namespace cueless
