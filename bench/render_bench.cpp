// Drawing, on whatever GL the display gives (Mesa's llvmpipe under xvfb-run):
// the CPU cost of one frame of a small scene, a racked level's whole frame at
// two sizes as frames a second, and the window's cold start in its pieces.
// llvmpipe reads LP_NUM_THREADS once a process; `make bench` runs these with
// it fixed. Each skips with a message where there is no display.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "../tests/fixtures/HiddenGlWindow.h"
#include "AllocationCount.h"
#include "BenchHost.h"
#include "app/host/GameHost.h"
#include "core/Runtime.h"
#include "core/SceneLoader.h"
#include "core/Services.h"
#include "core/Ui.h"
#include "engine/meshes/Primitives.h"
#include "engine/render/GlRenderer.h"

namespace cueless {
namespace {

using bench::headless;
using bench::kFrame;
using bench::runFrame;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kRackedFrames = 10 * 60;  // past the swoop and the countdown

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double lpThreads() {
  const char* threads = std::getenv("LP_NUM_THREADS");
  return threads ? std::atof(threads) : 0;  // 0: the driver's own choice
}

// RUSAGE_SELF: every thread of the process; RUSAGE_THREAD: the calling one.
double cpuMs(int who) {
  rusage usage{};
  getrusage(who, &usage);
  const auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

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

// The frame a player sees once the rack is down, drawn to the end (glFinish).
void renderLevel(benchmark::State& state, const std::string& scene, int width, int height) {
  testing::HiddenGlWindow window(width, height);
  if (!window.ok()) {
    state.SkipWithError(("no GL display: " + window.error()).c_str());
    return;
  }
  GameHost host(headless());
  host.runtime().loadNow(scene);
  for (int i = 0; i < kRackedFrames; ++i) runFrame(host);
  GlRenderer renderer;
  renderer.render(*host.runtime().scene(), host.services(), width, height);
  glFinish();
  const double cpuBefore = cpuMs(RUSAGE_SELF), mainBefore = cpuMs(RUSAGE_THREAD);
  const std::uint64_t allocationsBefore = bench::allocationCount();
  for (auto _ : state) {
    renderer.render(*host.runtime().scene(), host.services(), width, height);
    glFinish();
  }
  // The CPU time of all of the driver's threads: the work itself, which a busy
  // machine stretches far less than the wall clock.
  const auto frames = static_cast<double>(state.iterations());
  // The renderer's own heap blocks (C++'s; the driver allocates through C's malloc, uncounted).
  state.counters["allocsPerFrame"] =
      static_cast<double>(bench::allocationCount() - allocationsBefore) / frames;
  state.counters["cpuMsPerFrame"] = (cpuMs(RUSAGE_SELF) - cpuBefore) / frames;
  // The game's own thread: the scene's walk, the GL calls and llvmpipe's vertex work.
  state.counters["mainCpuMsPerFrame"] = (cpuMs(RUSAGE_THREAD) - mainBefore) / frames;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["lpThreads"] = lpThreads();
}

void BM_RenderLevel(benchmark::State& state) {
  renderLevel(state, "UK8Ball", static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_RenderLevel)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The icy level: a glassy bed that reflects the sky over the whole table.
void BM_RenderIce(benchmark::State& state) { renderLevel(state, "Ice", kWidth, kHeight); }
BENCHMARK(BM_RenderIce)->Unit(benchmark::kMillisecond)->UseRealTime();

// From nothing to a level's first drawn frame: the GL context, the renderer's
// set-up (shaders, painted textures), then the first frame drawn.
void BM_ColdStartWindow(benchmark::State& state) {
  double contextMs = 0, rendererMs = 0, firstDrawMs = 0;
  double firstContextMs = -1;  // the process's first: SDL's video and the GL library load with it
  GameHost host(headless());
  host.runtime().loadNow("UK8Ball");
  runFrame(host);
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    testing::HiddenGlWindow window(kWidth, kHeight);
    if (!window.ok()) {
      state.SkipWithError(("no GL display: " + window.error()).c_str());
      return;
    }
    const double context = millisecondsSince(start);
    if (firstContextMs < 0) firstContextMs = context;
    contextMs += context;
    start = Clock::now();
    std::optional<GlRenderer> renderer;
    renderer.emplace();
    rendererMs += millisecondsSince(start);
    start = Clock::now();
    renderer->render(*host.runtime().scene(), host.services(), kWidth, kHeight);
    glFinish();
    firstDrawMs += millisecondsSince(start);
    state.PauseTiming();
    renderer.reset();  // while its context is current
    state.ResumeTiming();
  }
  const auto average = [&](double total) { return total / static_cast<double>(state.iterations()); };
  state.counters["contextMs"] = average(contextMs);
  state.counters["firstContextMs"] = firstContextMs;
  state.counters["rendererMs"] = average(rendererMs);
  state.counters["firstDrawMs"] = average(firstDrawMs);
  state.counters["lpThreads"] = lpThreads();
}
BENCHMARK(BM_ColdStartWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
}  // namespace cueless
