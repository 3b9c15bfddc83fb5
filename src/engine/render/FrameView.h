#pragma once
// What every 3D pass of one frame shares: the camera, the sky and the counters.
#include <glm/glm.hpp>

#include "core/Math.h"

namespace cueless {

struct FrameStats {
  int drawCalls = 0;
  long long triangles = 0;
};

struct FrameView {
  glm::mat4 view{1};
  glm::mat4 viewProjection{1};
  Vec3 cameraPosition{0};
  Vec3 cameraRight{1, 0, 0};
  Vec3 cameraUp{0, 1, 0};
  float pixelsPerUnit = 0;  // the screen's pixels one unit spans one unit in front of the camera
  float time = 0;           // seconds, for the glow's flicker
};

// The sky the scene shows, as the shaders take it.
struct SkyLook {
  int kind = -1;       // -1 none, 0 day, 1 dusk, 2 night
  float rotation = 0;  // radians about y
  Vec3 tint{1};
};

}  // namespace cueless
