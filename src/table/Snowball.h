#pragma once
// A ball that grows like a snowball as it rolls along the table: every frame
// its size and mass gain in proportion to its speed along z. Per frame, not
// per second, and without limit; the collider grows with the scale.
// Level data supplies: this component on each growing ball, with its body.
#include "core/Component.h"

namespace cueless {

class Body;

class Snowball : public ComponentOf<Snowball> {
 public:
  std::string_view typeName() const override { return "Snowball"; }
  void onCreate() override;
  void onFirstFrame() override;
  void onFrame() override;
  void visitFields(FieldVisitor& fields) const override;

  Body* rb = nullptr;
  float snowBallStartSize = 0;  // the z scale at the first frame
  float snowBallRoll = 0;       // |velocity z| this frame, units/s
  int snowBallDivider = 3000;   // turns speed into growth per frame
};

}  // namespace cueless
