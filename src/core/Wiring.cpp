/*
 * Gathers the names of unset references, in the order they were checked and without repeats, and
 * builds a log line from the component's type, its object's name and the field.
 */
#include "core/Wiring.h"

#include <algorithm>

#include "core/Component.h"
#include "core/SceneObject.h"

namespace cueless {

void WiringCheck::require(std::string_view field, const void* reference) {
  if (reference) return;
  if (std::find(missing_.begin(), missing_.end(), field) != missing_.end()) return;
  missing_.push_back(field);
}

std::string wiringLine(const Component& component, std::string_view field) {
  std::string line = "wiring: ";
  line += component.typeName();
  line += " on \"";
  line += component.object().name();
  line += "\": ";
  line += field;
  line += " is not set";
  return line;
}

}  // namespace cueless
