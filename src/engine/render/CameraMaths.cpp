#include "engine/render/CameraMaths.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "core/Scene.h"

namespace cueless {

namespace {

bool liveCamera(const SceneObject& o) { return !o.destroyed() && o.activeInHierarchy() && o.camera(); }

// The vertical field in radians: the camera's own, widened on a tall screen so
// the horizontal field is no narrower than the camera asks (a phone held
// upright still sees both side pockets).
float verticalField(const Camera& camera, float aspect) {
  const float own = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
  if (aspect >= 1 || camera.minHorizontalField <= 0) return own;
  const float across = glm::radians(std::clamp(camera.minHorizontalField, 1.0f, 179.0f));
  const float needed = 2 * std::atan(std::tan(across / 2) / aspect);
  return std::clamp(needed, own, glm::radians(179.0f));
}

}  // namespace

CameraMaths::CameraMaths(const Camera& camera, Vec3 position, Quat rotation, Vec2 screenSize)
    : position_(position), screen_(glm::max(screenSize, Vec2(1))) {
  // The camera's +z is the view direction and +x the screen's right: the
  // world is left-handed, so the view is simply the inverse of its pose.
  const glm::mat4 pose = glm::translate(glm::mat4(1), position) * glm::mat4_cast(normalisedQuat(rotation));
  view_ = glm::inverse(pose);
  const float nearPlane = std::max(camera.nearPlane, 1e-4f);
  const float farPlane = std::max(camera.farPlane, nearPlane * 2);
  const float aspect = screen_.x / screen_.y;
  projection_ = glm::perspectiveLH_NO(verticalField(camera, aspect), aspect, nearPlane, farPlane);
  inverseViewProjection_ = glm::inverse(projection_ * view_);
}

const SceneObject* CameraMaths::mainCamera(const Scene& scene) {
  const SceneObject* first = nullptr;
  for (const SceneObject* o : scene.objects()) {
    if (!liveCamera(*o)) continue;
    if (o->camera()->main) return o;
    if (!first) first = o;
  }
  return first;
}

std::optional<CameraMaths> CameraMaths::forScene(const Scene& scene, Vec2 screenSize) {
  const SceneObject* camera = mainCamera(scene);
  if (!camera) return std::nullopt;
  return CameraMaths(*camera->camera(), camera->position(), camera->rotation(), screenSize);
}

Vec3 CameraMaths::worldToScreen(Vec3 world) const {
  const glm::vec4 clip = projection_ * view_ * glm::vec4(world, 1);
  const float depth = (view_ * glm::vec4(world, 1)).z;
  const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  const Vec2 ndc = Vec2(clip) / w;
  return {(ndc.x * 0.5f + 0.5f) * screen_.x, (ndc.y * 0.5f + 0.5f) * screen_.y, depth};
}

ScreenRay CameraMaths::screenToRay(Vec2 screen) const {
  const Vec2 ndc = screen / screen_ * 2.0f - 1.0f;
  const glm::vec4 nearPoint = inverseViewProjection_ * glm::vec4(ndc, -1, 1);
  const glm::vec4 farPoint = inverseViewProjection_ * glm::vec4(ndc, 1, 1);
  const Vec3 a = Vec3(nearPoint) / nearPoint.w;
  const Vec3 b = Vec3(farPoint) / farPoint.w;
  return {a, normalised(b - a)};
}

}  // namespace cueless
