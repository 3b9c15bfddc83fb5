#pragma once
// The main camera's view and projection, and conversions between the world
// and the screen (pixels, origin bottom left). Pure maths: no GL needed, so
// game-side code and tests can call it.
#include <glm/glm.hpp>
#include <optional>

#include "core/Math.h"
#include "core/Render.h"

namespace cueless {

class Scene;
class SceneObject;

struct ScreenRay {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // unit length
};

class CameraMaths {
 public:
  CameraMaths(const Camera& camera, Vec3 position, Quat rotation, Vec2 screenSize);
  // The first live camera marked main, else the first live one.
  static const SceneObject* mainCamera(const Scene& scene);
  static std::optional<CameraMaths> forScene(const Scene& scene, Vec2 screenSize);

  const glm::mat4& view() const { return view_; }
  const glm::mat4& projection() const { return projection_; }
  Vec3 position() const { return position_; }
  Vec2 screenSize() const { return screen_; }

  // x, y in pixels; z the distance in front of the camera (negative behind it).
  Vec3 worldToScreen(Vec3 world) const;
  // The ray from the near plane through a screen point.
  ScreenRay screenToRay(Vec2 screen) const;

 private:
  Vec3 position_;
  Vec2 screen_;
  glm::mat4 view_;
  glm::mat4 projection_;
  glm::mat4 inverseViewProjection_;
};

}  // namespace cueless
