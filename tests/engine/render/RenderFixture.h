#pragma once
// One hidden GL window and one renderer for the whole suite (the textures are
// drawn once), a fresh scene for each test and pixel reads of the last frame.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/Scene.h"
#include "engine/meshes/Primitives.h"
#include "engine/render/GlRenderer.h"
#include "fixtures/BareRuntime.h"
#include "fixtures/HiddenGlWindow.h"

namespace cueless::testing {

struct Pixel {
  int r, g, b;
};

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  static void SetUpTestSuite() {
    window_ = std::make_unique<HiddenGlWindow>();
    if (window_->ok()) renderer_ = std::make_unique<GlRenderer>();
  }
  static void TearDownTestSuite() {
    renderer_.reset();
    window_.reset();
  }
  void SetUp() override {
    if (!renderer_) GTEST_SKIP() << "no GL display: " << window_->error();
  }

  // Each scene gets a name of its own: the loader keeps the first build of a name.
  Scene& scene(std::function<void(Scene&)> build) {
    return runtime_.start(std::move(build), "Test" + std::to_string(++scenes_));
  }
  void draw(const Scene& scene) {
    renderer_->render(scene, runtime_.services, kWidth, kHeight);
    frame_ = renderer_->lastFrame();
  }
  // x, y from the bottom left, like screen points.
  Pixel at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 3;
    return {frame_[i], frame_[i + 1], frame_[i + 2]};
  }

  static std::unique_ptr<HiddenGlWindow> window_;
  static std::unique_ptr<GlRenderer> renderer_;
  BareRuntime runtime_;
  int scenes_ = 0;
  std::vector<std::uint8_t> frame_;
};

inline std::unique_ptr<HiddenGlWindow> RenderTest::window_;
inline std::unique_ptr<GlRenderer> RenderTest::renderer_;

// A camera at the origin looking along +z.
inline SceneObject& addCamera(Scene& scene, Vec3 position = Vec3(0), Quat rotation = identityQuat()) {
  SceneObject& camera = scene.create("MainCamera");
  camera.setCamera({});
  camera.setPose(position, rotation);
  return camera;
}

inline SceneObject& addBox(Scene& scene, Vec3 position, Surface& surface, Vec3 half = Vec3(0.5f)) {
  SceneObject& box = scene.create("Box");
  box.setPosition(position);
  box.setRenderer({boxMesh(half), &surface});
  return box;
}

}  // namespace cueless::testing
