#pragma once
// Lets a component describe its fields for the state dump without the core
// knowing the dump's format.
#include <string_view>

#include "core/Math.h"

namespace cueless {

class FieldWriter {
 public:
  virtual ~FieldWriter() = default;
  virtual void field(std::string_view name, int value) = 0;
  virtual void field(std::string_view name, float value) = 0;
  virtual void field(std::string_view name, bool value) = 0;
  virtual void field(std::string_view name, std::string_view value) = 0;
  virtual void field(std::string_view name, Vec2 value) = 0;
  virtual void field(std::string_view name, Vec3 value) = 0;
  virtual void field(std::string_view name, Quat value) = 0;
  void field(std::string_view name, const char* value) { field(name, std::string_view(value)); }
  void field(std::string_view name, double value) { field(name, static_cast<float>(value)); }
};

}  // namespace cueless
