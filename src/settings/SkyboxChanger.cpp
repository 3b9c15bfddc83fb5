/*
 * Turns a dropdown choice into the scene's sky: the selected index picks a surface from the list,
 * and the scene then shows it at angle 0.
 */
#include "settings/SkyboxChanger.h"

#include <algorithm>
#include <string>

#include "core/FieldVisitor.h"
#include "core/Render.h"
#include "core/Scene.h"
#include "core/SceneObject.h"
#include "core/Ui.h"

namespace cueless {

void SkyboxChanger::onCreate() { _dropdown = object().uiAs<UiDropdown>(); }

void SkyboxChanger::ChangeSkybox() {
  if (!_dropdown) return;
  const int index = _dropdown->value();
  // With three skies, index 3 ends here and the old sky stays.
  if (index < 0 || index >= static_cast<int>(Skyboxes.size()) || !Skyboxes[index]) return;
  Surface* sky = Skyboxes[index];
  scene().setSky(sky);
  sky->setFloat(kSkyRotationProperty, 0);
}

void SkyboxChanger::visitFields(FieldVisitor& fields) const {
  std::string names;
  for (const Surface* sky : Skyboxes) names += (names.empty() ? "" : ",") + (sky ? sky->name() : "");
  fields.field("Skyboxes", names);
  fields.require("_dropdown", _dropdown);
  if (!_dropdown) return;
  // Spare skies at the end pass, but a null anywhere in the list fails the check.
  const bool everyOptionHasASky =
      Skyboxes.size() >= _dropdown->options.size() &&
      std::none_of(Skyboxes.begin(), Skyboxes.end(), [](const Surface* s) { return s == nullptr; });
  fields.require("Skyboxes", everyOptionHasASky ? &Skyboxes : nullptr);
}

}  // namespace cueless
