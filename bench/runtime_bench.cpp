// One frame of the demo scene through the whole runtime. Compare with the bare
// Bullet step of the same bodies (physics_bench) to read the runtime's overhead.
#include <benchmark/benchmark.h>

#include "app/host/GameHost.h"

namespace cueless {
namespace {

void BM_DemoFrame(benchmark::State& state) {
  HostOptions options;
  options.headless = true;
  GameHost host(options);
  host.runtime().loadNow("Demo");
  for (int i = 0; i < 60; ++i) {  // let the balls get moving
    host.runtime().update(1.0 / 60);
    host.runtime().endFrame();
  }
  for (auto _ : state) {
    host.runtime().update(1.0 / 60);
    host.runtime().endFrame();
  }
}
BENCHMARK(BM_DemoFrame);

}  // namespace
}  // namespace cueless
