#include "table/Snowball.h"

#include <cmath>

#include "core/FieldWriter.h"
#include "core/Physics.h"
#include "core/SceneObject.h"
#include "core/Wiring.h"

namespace cueless {

namespace {
constexpr float kMassPerGrowth = 2;  // mass gained per unit of scale gained
}  // namespace

// Taken here rather than at the first frame so that the wiring check sees it.
void Snowball::onCreate() { rb = object().body(); }

void Snowball::onFirstFrame() {
  snowBallStartSize = object().localScale().z;
  snowBallRoll = snowBallStartSize;
}

// Only motion along the table's length packs snow on; across it or up and down does not.
void Snowball::onFrame() {
  if (!rb) return;
  snowBallRoll = std::abs(rb->velocity().z);
  // A ball at rest is left alone, so that it can sleep; a divider that is not
  // positive would blow the ball up or turn it inside out.
  if (snowBallRoll == 0 || snowBallDivider <= 0) return;
  const float growth = snowBallRoll / static_cast<float>(snowBallDivider);
  object().setLocalScale(object().localScale() + Vec3(growth));
  rb->setMass(rb->mass() + kMassPerGrowth * growth);
}

void Snowball::writeFields(FieldWriter& out) const {
  out.field("snowBallStartSize", snowBallStartSize);
  out.field("snowBallRoll", snowBallRoll);
  out.field("snowBallDivider", snowBallDivider);
}

void Snowball::checkWiring(WiringCheck& check) const { check.require("rb", rb); }

}  // namespace cueless
