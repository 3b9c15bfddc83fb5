#pragma once
// Puts every ball that drops into the floor zone back on top of the box, and
// counts them on a label.
#include "core/Component.h"
#include "core/FieldVisitor.h"
#include "core/Math.h"

namespace cueless {

class TextLabel;

class DemoSpawner : public ComponentOf<DemoSpawner> {
 public:
  std::string_view typeName() const override { return "DemoSpawner"; }
  void onCreate() override;
  void onZoneEnter(SceneObject& visitor) override;
  void visitFields(FieldVisitor& fields) const override;

  Vec3 dropPoint{0, 2.0f, 0};
  float dropSpread = 1.5f;
  int ballsCaught = 0;

 private:
  TextLabel* counter_ = nullptr;
};

}  // namespace cueless
