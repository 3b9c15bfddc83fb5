// A level of UK 8 Ball headless, after the swoop and the countdown, with the
// player's ball on the move: the game's own frame (the runtime, the wrapper
// and Bullet), and the same through the scenario runner with the autopilot
// playing. Each reads as times real time, with the share of the frame spent
// in Bullet's own steps and the heap allocations a frame makes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <sstream>

#include "AllocationCount.h"
#include "BenchHost.h"
#include "app/host/GameHost.h"
#include "app/host/RunRecording.h"
#include "app/host/SimRunner.h"
#include "engine/physics/BulletPhysicsWorld.h"

namespace cueless {
namespace {

using bench::headless;
using bench::kFps;
using bench::kFrame;

using Clock = std::chrono::steady_clock;

constexpr long kSwoopFrames = 10 * kFps;     // swoop and countdown before the player may move
constexpr long kFramesPerLevel = 40 * kFps;  // then the level is loaded afresh

// Sums the time spent inside Bullet's internal steps (the solver and the
// collision pipeline, without the wrapper's checks around them).
class BulletTimer {
 public:
  explicit BulletTimer(PhysicsWorld* world) {
    auto* bullet = dynamic_cast<BulletPhysicsWorld*>(world);
    if (!bullet) return;
    bullet->dynamics().setInternalTickCallback(&BulletTimer::begin, this, true);
    bullet->dynamics().setInternalTickCallback(&BulletTimer::end, this, false);
  }
  double seconds = 0;

 private:
  static void begin(btDynamicsWorld* world, btScalar) { self(world).started_ = Clock::now(); }
  static void end(btDynamicsWorld* world, btScalar) {
    BulletTimer& t = self(world);
    t.seconds += std::chrono::duration<double>(Clock::now() - t.started_).count();
  }
  static BulletTimer& self(btDynamicsWorld* world) {
    return *static_cast<BulletTimer*>(world->getWorldUserInfo());
  }
  Clock::time_point started_;
};

// What the timed frames of a run cost, for the counters.
struct FrameTally {
  long frames = 0;
  double seconds = 0;
  double bulletSeconds = 0;
  std::uint64_t allocations = 0;

  void report(benchmark::State& state) const {
    state.counters["xRealTime"] = frames * kFrame / seconds;
    state.counters["usPerFrame"] = seconds / frames * 1e6;
    state.counters["bulletShare"] = bulletSeconds / seconds;
    state.counters["allocsPerFrame"] = static_cast<double>(allocations) / frames;
  }
};

// Times one frame into the tally; the warm-up frames of a fresh level go untimed.
template <class F>
void timedFrame(benchmark::State& state, FrameTally& tally, BulletTimer& bullet, F&& frame) {
  const double bulletBefore = bullet.seconds;
  const std::uint64_t allocationsBefore = bench::allocationCount();
  const Clock::time_point start = Clock::now();
  frame();
  tally.seconds += std::chrono::duration<double>(Clock::now() - start).count();
  tally.allocations += bench::allocationCount() - allocationsBefore;
  tally.bulletSeconds += bullet.seconds - bulletBefore;
  ++tally.frames;
  benchmark::DoNotOptimize(state.iterations());
}

// The game's frame as a window would run it, less the drawing; the player
// steers round the table with the arrow keys' axes. Recorded, the frame also goes into the run's
// recording as the window keeps it.
class SteeredLevel {
 public:
  explicit SteeredLevel(bool recorded = false) : bullet_(host_.services().physics), recorded_(recorded) {
    restart();
  }
  void restart() {
    if (recorded_) recording_.emplace(host_, 1, kFps, Replay::kMeasuredTicksPerSecond);
    host_.runtime().loadNow("UK8Ball");
    frame_ = 0;
    while (frame_ < kSwoopFrames) step();
  }
  bool due() const { return frame_ >= kSwoopFrames + kFramesPerLevel; }
  void step() {
    const double turn = frame_ * kFrame * 0.7;
    host_.services().input.setAxes(static_cast<float>(std::cos(turn)), static_cast<float>(std::sin(turn)));
    // Varying by the microsecond, as a window's frames do, so that no two steps in a row are one
    // run; the game still steps 1/60 s, so that the two benchmarks differ by the recording alone.
    const auto ticks = static_cast<std::uint32_t>(std::lround(kFrame * 1e6)) + frame_ % 3;
    if (recording_) recording_->input(host_.services().input, ticks);
    host_.runtime().update(kFrame);
    host_.drawOverlay();
    host_.runtime().endFrame();
    ++frame_;
  }
  BulletTimer& bullet() { return bullet_; }

 private:
  GameHost host_{headless()};
  BulletTimer bullet_;
  bool recorded_;
  std::optional<RunRecording> recording_;
  long frame_ = 0;
};

// Times the level's frames, loading it afresh (untimed) whenever it is due.
template <class Level>
void timeFrames(benchmark::State& state, Level& level) {
  FrameTally tally;
  for (auto _ : state) {
    if (level.due()) {
      state.PauseTiming();
      level.restart();
      state.ResumeTiming();
    }
    timedFrame(state, tally, level.bullet(), [&] { level.step(); });
  }
  tally.report(state);
}

void BM_LevelFrame(benchmark::State& state) {
  SteeredLevel level;
  timeFrames(state, level);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

// The same with the run's recording kept, as a window played live keeps it.
void BM_LevelFrameRecorded(benchmark::State& state) {
  SteeredLevel level(true);
  timeFrames(state, level);
}
BENCHMARK(BM_LevelFrameRecorded)->Unit(benchmark::kMicrosecond);

SimScript levelScript(GameHost& host, const char* play) {
  std::istringstream in(std::string("load UK8Ball\nseconds 10\n") + play);
  return parseSimScript(in, host.loader().names(), host.loader().buildIndices());
}

// The scenario runner's frame: its input sampling and the game's frame, with
// the player's keys held (argument 0) or the autopilot choosing each push (1).
class RunnerLevel {
 public:
  explicit RunnerLevel(bool autopilot) : bullet_(host_.services().physics), autopilot_(autopilot) {
    restart();
  }
  void restart() {
    runner_ = std::make_unique<SimRunner>(host_, kFps, out_, err_);
    runner_->run(levelScript(host_, autopilot_ ? "autopilot on\n" : "key up down\nkey right down\n"));
    frame_ = 0;
  }
  bool due() const { return frame_ >= kFramesPerLevel; }
  void step() {
    runner_->runFrames(1);
    ++frame_;
  }
  BulletTimer& bullet() { return bullet_; }

 private:
  GameHost host_{headless()};
  BulletTimer bullet_;
  std::ostringstream out_, err_;
  std::unique_ptr<SimRunner> runner_;
  bool autopilot_;
  long frame_ = 0;
};

void BM_RunnerFrame(benchmark::State& state) {
  RunnerLevel level(state.range(0) != 0);
  timeFrames(state, level);
}
BENCHMARK(BM_RunnerFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace cueless
