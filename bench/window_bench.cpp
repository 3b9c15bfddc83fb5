// The game in a shown window, as a player has it (under xvfb-run, Mesa):
// the process's peak memory with a 1080p level on screen, and the pacing of
// frames held to 60 a second. Run each alone (the peak is the process's own):
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/cueless_bench --benchmark_filter=BM_PeakMemoryWindow
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BenchHost.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/HeapTuning.h"
#include "app/host/GameHost.h"
#include "core/Runtime.h"
#include "engine/render/GlRenderer.h"

namespace cueless {
namespace {

using bench::headless;
using bench::kFrame;
using bench::runFrame;

constexpr int kRackedFrames = 10 * 60;  // past the swoop and the countdown

using Clock = std::chrono::steady_clock;

// The game's own window, with its GL attributes (no multisampled visual, no depth of its own);
// none when no display can make one.
std::unique_ptr<DesktopWindow> gameWindow(int width, int height) {
  try {
    auto window = std::make_unique<DesktopWindow>(WindowOptions{"cueless", width, height});
    window->setSwapInterval(0);  // the pacing is the game's own sleep, not the display's
    return window;
  } catch (const std::runtime_error&) {
    return nullptr;
  }
}

double rssMb() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakRssMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

int threadCount() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
  return 0;
}

// Until the threads a stage started are done (the sound bank's workers), so
// what they make counts in that stage, not the next.
void settle(int threads) {
  for (int i = 0; i < 2000 && threadCount() > threads; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The resident pages by what holds them: the GL driver's code (LLVM and the
// DRI driver: text, and the relocated data it writes at load), the other
// libraries and the program, and the rest (heaps, anonymous maps, shared memory).
struct Resident {
  double driverCodeMb = 0, librariesMb = 0, dataMb = 0;
};

Resident resident() {
  Resident r;
  std::ifstream smaps("/proc/self/smaps");
  double* into = &r.dataMb;
  for (std::string line; std::getline(smaps, line);) {
    std::istringstream fields(line);
    std::string first, perms, offset, device, inode, path;
    fields >> first;
    if (first == "Rss:") {
      double kb = 0;
      fields >> kb;
      *into += kb / 1024.0;
      continue;
    }
    if (first.find('-') == std::string::npos || first.back() == ':') continue;
    fields >> perms >> offset >> device >> inode >> path;
    const bool file = inode != "0" && path.rfind("/", 0) == 0 && path.rfind("/SYSV", 0) != 0;
    const bool driver =
        path.find("libLLVM") != std::string::npos || path.find("_dri.so") != std::string::npos;
    into = !file ? &r.dataMb : driver ? &r.driverCodeMb : &r.librariesMb;
  }
  return r;
}

void BM_PeakMemoryWindow(benchmark::State& state) {
  constexpr int kWidth = 1920, kHeight = 1080;
  tuneHeapForTheWindow();  // as the game does
  const double atStart = rssMb();
  const std::unique_ptr<DesktopWindow> window = gameWindow(kWidth, kHeight);
  if (!window) {
    state.SkipWithError("no GL display");
    return;
  }
  const double withWindow = rssMb();
  const int threads = threadCount();
  GameHost host(headless());
  host.runtime().loadNow("UK8Ball");
  settle(threads);
  const double withLevel = rssMb();
  GlRenderer renderer;
  const double withRenderer = rssMb();
  for (auto _ : state)
    for (int i = 0; i < kRackedFrames; i += 10) {  // the level as it plays, a frame drawn now and then
      for (int step = 0; step < 10; ++step) runFrame(host);
      renderer.render(*host.runtime().scene(), host.services(), kWidth, kHeight);
      window->swap();
    }
  glFinish();
  // Where it goes: the window and GL library, the game's level, the renderer's set-up, its frames.
  state.counters["windowMb"] = withWindow - atStart;
  state.counters["levelMb"] = withLevel - withWindow;
  state.counters["rendererMb"] = withRenderer - withLevel;
  state.counters["framesMb"] = rssMb() - withRenderer;
  state.counters["peakRssMb"] = peakRssMb();
  // And by what holds it, at the end.
  const Resident end = resident();
  state.counters["driverCodeMb"] = end.driverCodeMb;
  state.counters["librariesMb"] = end.librariesMb;
  state.counters["dataMb"] = end.dataMb;
}
BENCHMARK(BM_PeakMemoryWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The game's loop at a 60 fps target: play, draw, swap, then sleep to the next
// tick. Reports the 99th percentile and the longest interval between frames,
// as multiples of the target.
void BM_FramePacing(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  constexpr int kFrames = 600;
  const std::unique_ptr<DesktopWindow> window = gameWindow(width, height);
  if (!window) {
    state.SkipWithError("no GL display");
    return;
  }
  GameHost host(headless());
  host.runtime().loadNow("UK8Ball");
  for (int i = 0; i < kRackedFrames; ++i) runFrame(host);
  GlRenderer renderer;
  // The first draw compiles the driver's variants of the shaders: start-up, which
  // BM_ColdStartWindow measures, not play.
  renderer.render(*host.runtime().scene(), host.services(), width, height);
  window->swap();
  glFinish();
  std::vector<double> intervals;
  const auto target = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
  for (auto _ : state) {
    intervals.clear();
    Clock::time_point last = Clock::now(), next = last + target;
    for (int i = 0; i < kFrames; ++i) {
      runFrame(host);
      renderer.render(*host.runtime().scene(), host.services(), width, height);
      window->swap();
      glFinish();
      std::this_thread::sleep_until(next);
      const Clock::time_point now = Clock::now();
      intervals.push_back(std::chrono::duration<double>(now - last).count() / kFrame);
      last = now;
      next = std::max(next + target, now);  // a late frame does not make the next ones hurry
    }
  }
  std::sort(intervals.begin(), intervals.end());
  state.counters["p99Interval"] = intervals[intervals.size() * 99 / 100];
  state.counters["longestInterval"] = intervals.back();
}
BENCHMARK(BM_FramePacing)->Args({1280, 720})->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace cueless
