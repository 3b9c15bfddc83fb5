#pragma once
// Shows the frames per second averaged over the whole run, not over recent
// frames.
// Level data supplies: the label `FPSAverage`.
#include "core/Component.h"

namespace cueless {

class TextLabel;

class FPSAverageDisplay : public ComponentOf<FPSAverageDisplay> {
 public:
  std::string_view typeName() const override { return "FPSAverageDisplay"; }
  void onFrame() override;
  void visitFields(FieldVisitor& fields) const override;

  // The frames since the start over the real seconds since the start: the
  // frames go on while the game is paused, so the time must too.
  float avgFrameRate = 0;
  TextLabel* FPSAverage = nullptr;
};

}  // namespace cueless
