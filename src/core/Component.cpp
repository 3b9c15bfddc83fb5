/*
 * Reaches the scene and its services through the owning object; only isActiveAndEnabled() copes
 * with a component that has none.
 */
#include "core/Component.h"

#include "core/Scene.h"
#include "core/SceneObject.h"

namespace cueless {

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && !object_->destroyed() && object_->activeInHierarchy();
}

Scene& Component::scene() const { return object_->scene(); }
Services& Component::services() const { return object_->scene().services(); }

}  // namespace cueless
