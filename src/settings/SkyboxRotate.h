#pragma once
// Rocks the scene's sky to and fro about the vertical: the turn eases from
// one way to the other over 200 seconds of game time and back over the next
// 200, and grows with the time since the game started.
// Level data supplies: this component anywhere in a scene with a sky. It
// turns the sky the scene shows at its first frame; a sky swapped in later
// is left alone.
#include <string>

#include "core/Component.h"
#include "core/Render.h"

namespace cueless {

class SkyboxRotate : public ComponentOf<SkyboxRotate> {
 public:
  std::string_view typeName() const override { return "SkyboxRotate"; }
  void onFirstFrame() override;
  void onFrame() override;
  // The dump's fields; the scene must have a sky to take.
  void visitFields(FieldVisitor& fields) const override;

  float rotateSpeed = 0;    // ping-pong phase, 0 to 1
  float rotateJourney = 0;  // eased factor, 1 to -1
  Surface* skyboxMat = nullptr;
  std::string skyboxRot = kSkyRotationProperty;

 private:
  // The sky's angle in degrees at t seconds of game time; sets the phase and
  // the eased factor on the way.
  float angleAt(float t);
};

}  // namespace cueless
