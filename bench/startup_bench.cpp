// Headless cold start: the sound bank on its own, then a fresh host to the
// first frame of a level and of the menu in its pieces (the host, building
// the scene, the first frame), each a counter in milliseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

#include "app/host/GameHost.h"
#include "content/sounds/SoundBank.h"

namespace cueless {
namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Every clip, the music included, ready to play.
void BM_BuildSoundBank(benchmark::State& state) {
  for (auto _ : state) {
    SoundBank bank;
    for (const std::string& name : bank.names()) benchmark::DoNotOptimize(bank.get(name).samples.data());
  }
}
BENCHMARK(BM_BuildSoundBank)->Unit(benchmark::kMillisecond)->UseRealTime();

void coldStart(benchmark::State& state, const char* scene) {
  double hostMs = 0, levelMs = 0, firstFrameMs = 0;
  HostOptions options;
  options.headless = true;
  std::optional<GameHost> made;
  for (auto _ : state) {
    state.PauseTiming();  // the last host's teardown is not start-up
    made.reset();
    state.ResumeTiming();
    Clock::time_point start = Clock::now();
    GameHost& host = made.emplace(options);
    hostMs += millisecondsSince(start);
    start = Clock::now();
    host.runtime().loadNow(scene);
    levelMs += millisecondsSince(start);
    start = Clock::now();
    host.runtime().update(1.0 / 60);
    host.drawOverlay();
    host.runtime().endFrame();
    firstFrameMs += millisecondsSince(start);
  }
  const auto average = [&](double total) { return total / static_cast<double>(state.iterations()); };
  state.counters["hostMs"] = average(hostMs);
  state.counters["levelMs"] = average(levelMs);
  state.counters["firstFrameMs"] = average(firstFrameMs);
}
void BM_ColdStartLevel(benchmark::State& state) { coldStart(state, "UK8Ball"); }
BENCHMARK(BM_ColdStartLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game's own start: the menu, which plays its music at once.
void BM_ColdStartMenu(benchmark::State& state) { coldStart(state, "MainMenu"); }
BENCHMARK(BM_ColdStartMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace cueless
