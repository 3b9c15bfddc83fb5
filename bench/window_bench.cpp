// The game in a shown window, as a player has it (under xvfb-run, Mesa):
// the process's peak memory with a 1080p level on screen, and the pacing of
// frames held to 60 a second. Run each alone (the peak is the process's own):
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/cueless_bench --benchmark_filter=BM_PeakMemoryWindow
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "BenchHost.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/FramePacer.h"
#include "app/desktop/HeapTuning.h"
#include "app/host/GameHost.h"
#include "content/sounds/SoundBank.h"
#include "core/Runtime.h"
#include "engine/physics/BulletPhysicsWorld.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/TexturePainter.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
    window->setSwapInterval(0);  // the pacing is the game's own, not the display's (Xvfb has none)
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
// DRI driver: text, and the relocated data it writes at load), the libraries
// only the driver loads, the other libraries and the program, and the rest
// (heaps, anonymous maps, shared memory).
struct Resident {
  double driverCodeMb = 0, driverLibrariesMb = 0, librariesMb = 0, dataMb = 0;
};

// Mesa's own dependencies (LLVM's solver, XML, Unicode and line-editing
// libraries, the GL vendor library, the kernel's DRM) and its shader cache's
// index: loaded for the driver, never by the game. Compression libraries that
// the session bus's client loads too are left with the others.
bool driverLibrary(const std::string& path) {
  static constexpr std::array kNames{
      "libz3",        "libicu",     "libxml2",        "libedit",      "libffi",     "libtinfo",
      "libsensors",   "libdrm",     "libelf",         "libpciaccess", "libglapi",   "libGLX_mesa",
      "libxshmfence", "libxcb-dri", "libxcb-present", "libxcb-sync",  "libxcb-glx", "mesa_shader_cache"};
  return std::any_of(kNames.begin(), kNames.end(),
                     [&](const char* name) { return path.find(name) != std::string::npos; });
}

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
    into = !file                 ? &r.dataMb
           : driver              ? &r.driverCodeMb
           : driverLibrary(path) ? &r.driverLibrariesMb
                                 : &r.librariesMb;
  }
  return r;
}

constexpr double kMb = 1024.0 * 1024.0;

// What the game's parts hold by their own count, for the table in docs/PERFORMANCE.md.
void countParts(benchmark::State& state, GameHost& host, int width, int height) {
  // The surface textures: every layer with its mip levels, RGBA.
  double texels = 0;
  for (int w = TexturePainter::kWidth, h = TexturePainter::kHeight; w > 0 || h > 0; w /= 2, h /= 2)
    texels += static_cast<double>(std::max(w, 1)) * std::max(h, 1);
  state.counters["texturesMb"] = texels * 4 * static_cast<double>(TexturePainter::names().size()) / kMb;
  // The world's colour and depth (24-bit depth, 8-bit stencil) at the window's size.
  state.counters["targetsMb"] = static_cast<double>(width) * height * (4 + 4) / kMb;
  // The two faces, read whole, and the glyph atlas, one byte a texel in the driver.
  double fontBytes = static_cast<double>(GlyphAtlas::kSize) * GlyphAtlas::kSize;
  for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    std::error_code error;
    const auto size =
        std::filesystem::file_size(std::string("/usr/share/fonts/truetype/dejavu/") + face, error);
    if (!error) fontBytes += static_cast<double>(size);
  }
  state.counters["fontsMb"] = fontBytes / kMb;
  if (const auto* world = dynamic_cast<const BulletPhysicsWorld*>(host.services().physics))
    state.counters["bulletPoolsMb"] = static_cast<double>(world->poolBytes()) / kMb;
  // The clips a level holds: a bank of its own, after the peak, asked for every clip but the menu's music.
  const SoundBank bank;
  for (const std::string& name : bank.names())
    if (name != "menuMusic") bank.get(name);
  state.counters["clipsMb"] = static_cast<double>(bank.bytesHeld()) / kMb;
}

// The C library's heap: the blocks in use (mapped ones included) and what it keeps free but resident.
void countHeap(benchmark::State& state) {
#if defined(__GLIBC__)
  const struct mallinfo2 heap = mallinfo2();
  state.counters["heapUsedMb"] = static_cast<double>(heap.uordblks + heap.hblkhd) / kMb;
  state.counters["heapFreeMb"] = static_cast<double>(heap.fordblks) / kMb;
#else
  (void)state;
#endif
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
  const double setUpPeak = peakRssMb();  // the painted textures' pixels were all alive at once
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
  state.counters["setUpPeakMb"] = setUpPeak;
  // And by what holds it, at the end.
  const Resident end = resident();
  state.counters["driverCodeMb"] = end.driverCodeMb;
  state.counters["driverLibrariesMb"] = end.driverLibrariesMb;
  state.counters["librariesMb"] = end.librariesMb;
  state.counters["dataMb"] = end.dataMb;
  state.counters["beyondDriverMb"] = peakRssMb() - end.driverCodeMb;
  countHeap(state);
  countParts(state, host, kWidth, kHeight);  // last: it makes clips of its own
}
BENCHMARK(BM_PeakMemoryWindow)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Busy threads on half the cores, for as long as it lives: the machine's other work, the same
// every run.
class LoadGenerator {
 public:
  LoadGenerator() {
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency() / 2);
    for (unsigned i = 0; i < threads; ++i)
      spinners_.emplace_back([this] {
        unsigned long turns = 0;
        while (!stop_.load(std::memory_order_relaxed)) benchmark::DoNotOptimize(++turns);
      });
  }
  ~LoadGenerator() {
    stop_ = true;
    for (std::thread& t : spinners_) t.join();
  }
  LoadGenerator(const LoadGenerator&) = delete;
  LoadGenerator& operator=(const LoadGenerator&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> spinners_;
};

// What a run of frames showed on a display of the target rate: each interval between frames
// in target frames, and the display's ticks that found no new frame (a frame counts for the tick
// within half a frame of it).
struct FrameRun {
  std::vector<double> intervals;
  long ticks = 0, missed = 0;
};

// Adds a block of frames, each frame's end in `ends`, to `run`.
void addFrames(FrameRun& run, const std::vector<Clock::time_point>& ends) {
  long lastSlot = 0;
  for (std::size_t i = 1; i < ends.size(); ++i) {
    run.intervals.push_back(std::chrono::duration<double>(ends[i] - ends[i - 1]).count() / kFrame);
    const auto slot =
        static_cast<long>(std::chrono::duration<double>(ends[i] - ends[0]).count() / kFrame + 0.5);
    run.missed += std::max(0L, slot - lastSlot - 1);
    lastSlot = std::max(lastSlot, slot);
  }
  run.ticks += lastSlot;
}

double percentile99(const std::vector<double>& sorted) { return sorted[sorted.size() * 99 / 100]; }

// The game's loop at a 60 fps target, with busy threads on half the cores: 600 frames unpaced
// (play, draw, swap, as fast as they go) and 600 paced by the game's FramePacer, in blocks of 60
// taking turns. Reports the unpaced frame's median time and both loops' 99th percentile interval
// in target frames, the paced loop's longest, the ticks of a 60 Hz display that found no new
// frame, and the paced p99 against the unpaced one (taken as at least a frame: no pacing draws
// faster than its beat).
void BM_FramePacing(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  constexpr int kFrames = 600, kBlock = 60;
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
  const auto block = [&](bool paced, FrameRun& into) {
    FramePacer pacer;
    std::vector<Clock::time_point> ends;
    for (int i = 0; i < kBlock; ++i) {
      runFrame(host);
      renderer.render(*host.runtime().scene(), host.services(), width, height);
      window->swap();
      glFinish();
      if (paced) pacer.pace(bench::kFps);
      ends.push_back(Clock::now());
    }
    addFrames(into, ends);
  };
  const LoadGenerator load;
  FrameRun unpaced, paced;
  for (auto _ : state)
    for (int i = 0; i < kFrames / kBlock; ++i) {  // taking turns, so both meet the same machine
      block(false, unpaced);
      block(true, paced);
    }
  for (FrameRun* r : {&unpaced, &paced}) std::sort(r->intervals.begin(), r->intervals.end());
  state.counters["unpacedMs"] = unpaced.intervals[unpaced.intervals.size() / 2] * kFrame * 1000.0;
  state.counters["unpacedP99"] = percentile99(unpaced.intervals);
  state.counters["unpacedMissedPct"] = 100.0 * static_cast<double>(unpaced.missed) / unpaced.ticks;
  state.counters["p99Interval"] = percentile99(paced.intervals);
  state.counters["longestInterval"] = paced.intervals.back();
  state.counters["missedPct"] = 100.0 * static_cast<double>(paced.missed) / paced.ticks;
  state.counters["p99VsUnpaced"] =
      percentile99(paced.intervals) / std::max(1.0, percentile99(unpaced.intervals));
}
BENCHMARK(BM_FramePacing)
    ->Args({1280, 720})
    ->Args({960, 540})
    ->Args({640, 360})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace cueless
