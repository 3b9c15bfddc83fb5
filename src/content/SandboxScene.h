#pragma once
// A table to try things on: a racked UK set, a free white ball on the head
// spot and a camera behind it. Loadable by name only ("Sandbox").
#include "core/Scene.h"

namespace cueless {

void buildSandboxScene(Scene& scene);

}  // namespace cueless
