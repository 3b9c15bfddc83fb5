/*
 * Looks up a surface's float properties and the shared surfaces by name. Lookups leave both maps
 * unchanged, except that get adds a surface for a new name.
 */
#include "core/Render.h"

namespace cueless {

float Surface::getFloat(const std::string& property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

Surface& SurfaceRegistry::get(const std::string& name) {
  auto& slot = surfaces_[name];
  if (!slot) slot = std::make_unique<Surface>(name);
  return *slot;
}

Surface* SurfaceRegistry::find(const std::string& name) const {
  auto it = surfaces_.find(name);
  return it == surfaces_.end() ? nullptr : it->second.get();
}

}  // namespace cueless
