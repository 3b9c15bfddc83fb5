#pragma once
// Turns the scene's sky at a steady rate while the player has it on. The
// angle follows the game time, not how long the turn has been on, so
// switching it on puts the sky where the time says at once.
// Level data supplies: this component on the control whose change calls
// ToggleSkyboxRotation().
#include "core/Component.h"

namespace cueless {

class SkyboxRotator : public ComponentOf<SkyboxRotator> {
 public:
  std::string_view typeName() const override { return "SkyboxRotator"; }
  void onFrame() override;
  // The dump's fields; the scene must have a sky to turn.
  void visitFields(FieldVisitor& fields) const override;

  void ToggleSkyboxRotation();

  float RotationPerSecond = 1.0f;  // degrees per second of game time
  bool _rotate = false;
};

}  // namespace cueless
