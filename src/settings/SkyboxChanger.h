#pragma once
// Swaps the scene's sky for the one the player picks from a dropdown, and
// turns the new sky back to 0 degrees.
// Level data supplies: this component on the dropdown's own object, whose
// change calls ChangeSkybox(); `Skyboxes`, one sky for each of its options,
// in their order.
#include <vector>

#include "core/Component.h"

namespace cueless {

class Surface;
class UiDropdown;

class SkyboxChanger : public ComponentOf<SkyboxChanger> {
 public:
  std::string_view typeName() const override { return "SkyboxChanger"; }
  void onCreate() override;
  void visitFields(FieldVisitor& fields) const override;

  // Shows the sky of the selected option; an option with no sky in the list
  // keeps the sky as it is.
  void ChangeSkybox();

  std::vector<Surface*> Skyboxes;
  UiDropdown* _dropdown = nullptr;
};

}  // namespace cueless
