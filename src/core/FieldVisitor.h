#pragma once
// A component names its fields once, in visitFields, and each reader walks
// that one list for what it needs: the state dump reads the values, the
// wiring check the references (docs/ARCHITECTURE.md, Fields). The core knows
// neither reader's format.
#include <string_view>

#include "core/Math.h"

namespace cueless {

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  // A value of the component's data model, as the state dump shows it.
  virtual void field(std::string_view, int) {}
  virtual void field(std::string_view, float) {}
  virtual void field(std::string_view, bool) {}
  virtual void field(std::string_view, std::string_view) {}
  virtual void field(std::string_view, Vec2) {}
  virtual void field(std::string_view, Vec3) {}
  virtual void field(std::string_view, Quat) {}
  void field(std::string_view name, const char* value) { field(name, std::string_view(value)); }
  void field(std::string_view name, double value) { field(name, static_cast<float>(value)); }
  // A reference the component cannot do without once onCreate has run; null
  // when it is unset. Pass a literal name: the wiring check keeps it.
  virtual void require(std::string_view, const void*) {}
};

}  // namespace cueless
