/*
 * Recycles each body that enters the zone: it is counted, moved to a random point around
 * dropPoint, and given a fresh start.
 */
#include "content/demo/DemoSpawner.h"

#include <string>

#include "core/FieldVisitor.h"
#include "core/Scene.h"
#include "core/SceneObject.h"
#include "core/Services.h"
#include "core/Ui.h"

namespace cueless {

void DemoSpawner::onCreate() {
  if (SceneObject* label = scene().find("ballsCaughtText")) counter_ = label->uiAs<TextLabel>();
}

void DemoSpawner::onZoneEnter(SceneObject& visitor) {
  Body* body = visitor.body();
  // Visitors without a body are neither counted nor moved.
  if (!body) return;
  ++ballsCaught;
  Random& random = services().random;
  const Vec3 offset{random.range(-dropSpread, dropSpread), 0, random.range(-dropSpread, dropSpread)};
  visitor.setPosition(dropPoint + offset);
  // Replaces the speed gained in the fall with a small sideways push of up to 2 along each axis.
  body->setVelocity({random.range(-2.0f, 2.0f), 0, random.range(-2.0f, 2.0f)});
  body->setAngularVelocity(Vec3(0));
  // The count goes on even when no label was found.
  if (counter_) counter_->text = "Balls caught: " + std::to_string(ballsCaught);
}

void DemoSpawner::visitFields(FieldVisitor& fields) const {
  fields.field("dropPoint", dropPoint);
  fields.field("dropSpread", dropSpread);
  fields.field("ballsCaught", ballsCaught);
}

}  // namespace cueless
