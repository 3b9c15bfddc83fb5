/*
 * Sets the current sky's angle from the game clock while switched on.
 */
#include "settings/SkyboxRotator.h"

#include "core/FieldVisitor.h"
#include "core/Render.h"
#include "core/Scene.h"
#include "core/Services.h"

namespace cueless {

void SkyboxRotator::onFrame() {
  if (!_rotate) return;
  Surface* sky = scene().sky();
  // The sky is fetched anew each frame, so one swapped in meanwhile turns too; at rate 1 it stands
  // at 90 after 90 seconds.
  if (sky) sky->setFloat(kSkyRotationProperty, RotationPerSecond * services().clock.time());
}

void SkyboxRotator::ToggleSkyboxRotation() { _rotate = !_rotate; }

void SkyboxRotator::visitFields(FieldVisitor& fields) const {
  fields.field("RotationPerSecond", RotationPerSecond);
  fields.field("_rotate", _rotate);
  fields.require("sky", scene().sky());
}

}  // namespace cueless
