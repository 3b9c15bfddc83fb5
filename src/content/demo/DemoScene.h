#pragma once
// A small scene that shows the runtime working: balls roll off a box, drop into
// a floor zone and come back on top.
namespace cueless {

class Scene;

void buildDemoScene(Scene& scene);

}  // namespace cueless
