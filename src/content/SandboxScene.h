#pragma once
// A table to try things on: a racked UK set, a free white ball on the head
// spot and a camera behind it. Loadable by name only ("Sandbox").
#include "core/Scene.h"

namespace cueless {

void buildSandboxScene(Scene& scene);
// The same table seen straight down from (0, 22.5, -2.5) ("SandboxTop").
void buildSandboxTopScene(Scene& scene);

}  // namespace cueless
