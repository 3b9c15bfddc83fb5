/*
 * Writes rate times game time to whichever sky the scene shows in that frame, so a sky swapped in
 * meanwhile turns too. While switched off it writes nothing.
 */
#include "settings/SkyboxRotator.h"

#include "core/FieldWriter.h"
#include "core/Render.h"
#include "core/Scene.h"
#include "core/Services.h"
#include "core/Wiring.h"

namespace cueless {

void SkyboxRotator::onFrame() {
  if (!_rotate) return;
  Surface* sky = scene().sky();
  if (sky) sky->setFloat(kSkyRotationProperty, RotationPerSecond * services().clock.time());
}

void SkyboxRotator::ToggleSkyboxRotation() { _rotate = !_rotate; }

void SkyboxRotator::writeFields(FieldWriter& out) const {
  out.field("RotationPerSecond", RotationPerSecond);
  out.field("_rotate", _rotate);
}

void SkyboxRotator::checkWiring(WiringCheck& check) const { check.require("sky", scene().sky()); }

}  // namespace cueless
