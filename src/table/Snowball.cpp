#include "table/Snowball.h"

#include <cmath>

#include "core/FieldVisitor.h"
#include "core/Physics.h"
#include "core/SceneObject.h"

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

void Snowball::visitFields(FieldVisitor& fields) const {
  fields.field("snowBallStartSize", snowBallStartSize);
  fields.field("snowBallRoll", snowBallRoll);
  fields.field("snowBallDivider", snowBallDivider);
  fields.require("rb", rb);
}

}  // namespace cueless
