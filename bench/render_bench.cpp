// The CPU cost of building and submitting one frame of a small scene: a
// table-sized box, 16 balls and a few UI elements. Needs a display (xvfb-run).
#include <benchmark/benchmark.h>

#include "../tests/fixtures/HiddenGlWindow.h"
#include "core/Runtime.h"
#include "core/SceneLoader.h"
#include "core/Services.h"
#include "core/Ui.h"
#include "engine/meshes/Primitives.h"
#include "engine/render/GlRenderer.h"

namespace cueless {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

void addLabel(Scene& scene, SceneObject& canvas, const std::string& text, Vec2 position) {
  auto label = std::make_unique<TextLabel>();
  label->text = text;
  label->rect.anchoredPosition = position;
  label->rect.sizeDelta = {600, 80};
  scene.create(text, &canvas).setUi(std::move(label));
}

void buildSmallScene(Scene& scene) {
  Services& services = scene.services();
  SceneObject& camera = scene.create("MainCamera");
  camera.setCamera({});
  camera.setPose({0, 6, -12}, lookRotation(Vec3(0, -6, 12)));
  Surface& cloth = services.surfaces.get("tableCloth");
  cloth.texture = "cloth";
  scene.create("Table").setRenderer({boxMesh({5.1f, 0.5f, 10.1f}), &cloth});
  const auto sphere = sphereMesh(0.28575f);
  for (int i = 0; i < 16; ++i) {
    Surface& surface = services.surfaces.get("ball" + std::to_string(i));
    surface.texture = "ball:" + std::to_string(i % 15 + 1);
    SceneObject& ball = scene.create("Ball" + std::to_string(i));
    ball.setPosition({-1.5f + (i % 4), 0.79f, -1.5f + (i / 4)});
    ball.setRenderer({sphere, &surface, true, true});
  }
  Surface& sky = services.surfaces.get("sky");
  sky.texture = "sky:day";
  scene.setSky(&sky);
  SceneObject& canvas = scene.create("Canvas");
  canvas.setUi(std::make_unique<UiCanvas>());
  addLabel(scene, canvas, "Score 1250", {0, 450});
  addLabel(scene, canvas, "Shots 07", {0, 370});
  auto pause = std::make_unique<UiButton>();
  pause->icon = "pause";
  pause->rect.anchoredPosition = {860, 440};
  scene.create("togglePauseMenuButton", &canvas).setUi(std::move(pause));
  auto gauge = std::make_unique<UiImage>();
  gauge->shape = ImageShape::Ring;
  gauge->fillMethod = FillMethod::Radial;
  gauge->fillAmount = 0.6f;
  gauge->rect.anchoredPosition = {-860, -440};
  scene.create("comboGauge", &canvas).setUi(std::move(gauge));
}

void BM_RenderSmallScene(benchmark::State& state) {
  testing::HiddenGlWindow window(kWidth, kHeight);
  if (!window.ok()) {
    state.SkipWithError(("no GL display: " + window.error()).c_str());
    return;
  }
  Services services;
  SceneLoader loader;
  services.loader = &loader;
  Runtime runtime(services);
  loader.add({"Small", 0, buildSmallScene});
  runtime.loadNow("Small");
  GlRenderer renderer;
  renderer.render(*runtime.scene(), services, kWidth, kHeight);  // uploads the meshes
  for (auto _ : state) renderer.render(*runtime.scene(), services, kWidth, kHeight);
  state.counters["drawCalls"] = renderer.stats().drawCalls;
  state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
}
BENCHMARK(BM_RenderSmallScene)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cueless
