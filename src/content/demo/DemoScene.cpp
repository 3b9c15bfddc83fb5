/*
 * Builds a self-contained loop: balls fall on a tilted box, roll off into a trigger zone below,
 * and the zone's DemoSpawner sends them back up and counts them. The spawner and the label are
 * tied together only by the label's object name.
 */
#include "content/demo/DemoScene.h"

#include "content/demo/DemoSpawner.h"
#include "core/Scene.h"
#include "core/Services.h"
#include "core/Ui.h"

namespace cueless {

namespace {

constexpr float kBallRadius = 0.28575f;
constexpr int kBalls = 16;

void addBox(Scene& scene) {
  SceneObject& box = scene.create("DemoBox");
  box.setTag("Table");
  box.setRotation(euler(8.0f, 0, 12.0f));  // tilted, so the balls roll off
  PhysicsDesc desc;
  desc.shape = ColliderShape::box({2.0f, 0.25f, 2.0f});
  desc.material = {0.4f, 0.5f, 0.01f, 0.01f};
  box.setPhysics(desc);
}

void addBalls(Scene& scene) {
  for (int i = 0; i < kBalls; ++i) {
    SceneObject& ball = scene.create("DemoBall" + std::to_string(i));
    ball.setTag(i % 2 ? "RedBall" : "YellowBall");
    // Four balls to a layer, four layers, with integer division giving the layer. Ball 6 is column
    // 2 of layer 1: x = -1.5 + 2 = 0.5, y = 1 + 0.7 = 1.7, z = -1.5 + 0.6 + 0.6 = -0.3. The layer
    // step of 0.7 exceeds the ball's diameter of 0.5715, so the balls start apart.
    ball.setPosition({-1.5f + (i % 4), 1.0f + (i / 4) * 0.7f, -1.5f + (i % 4) * 0.3f + (i / 4) * 0.6f});
    PhysicsDesc desc;
    desc.shape = ColliderShape::sphere(kBallRadius);
    desc.material = {0.3f, 0.9f, 0.01f, 0.01f};
    desc.dynamic = true;
    desc.drag = 0.1f;
    desc.continuous = true;
    ball.setPhysics(desc);
  }
}

void addFloorZone(Scene& scene) {
  SceneObject& floor = scene.create("FloorZone");
  floor.setTag("Floor");
  floor.setPosition({0, -6.0f, 0});
  PhysicsDesc desc;
  desc.shape = ColliderShape::box({40.0f, 1.0f, 40.0f});
  // A trigger reports the balls to the spawner's onZoneEnter instead of stopping them.
  desc.isTrigger = true;
  floor.setPhysics(desc);
  floor.add<DemoSpawner>().dropPoint = {0, 2.5f, 0};
}

void addCamera(Scene& scene) {
  SceneObject& camera = scene.create("MainCamera");
  Camera lens;
  lens.main = true;
  camera.setCamera(lens);
  const Vec3 eye{0, 5.5f, -9.0f};
  camera.setPose(eye, lookRotation(Vec3(0, -0.5f, 0) - eye));
}

void addLabel(Scene& scene) {
  SceneObject& canvas = scene.create("DemoCanvas");
  canvas.setUi(std::make_unique<UiCanvas>());
  // DemoSpawner looks the label up by this name; under another one the count would still rise, but
  // the text would stay at 0.
  SceneObject& label = scene.create("ballsCaughtText", &canvas);
  auto text = std::make_unique<TextLabel>();
  text->text = "Balls caught: 0";
  text->fontSize = 48;
  text->rect.anchorMin = text->rect.anchorMax = {0.5f, 1.0f};
  text->rect.pivot = {0.5f, 1.0f};
  text->rect.anchoredPosition = {0, -40};
  text->rect.sizeDelta = {800, 80};
  label.setUi(std::move(text));
}

}  // namespace

void buildDemoScene(Scene& scene) {
  addBox(scene);
  addBalls(scene);
  addFloorZone(scene);
  addCamera(scene);
  addLabel(scene);
}

}  // namespace cueless
